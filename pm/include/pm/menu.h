// Menus: the menu bar of a frame (FID_MENU) and pop-up menus, built from menu resources.
#pragma once
#include "pm/win.h"

struct MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
};
using PMENUITEM = MENUITEM*;

#define MIT_END ((SHORT)-1)
#define MIT_NONE ((SHORT)-1)
#define MIT_MEMERROR ((SHORT)-1)
#define MIT_ERROR ((SHORT)-1)
#define MIT_FIRST ((SHORT)-2)
#define MIT_LAST ((SHORT)-3)

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_BREAK 0x0400

#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

// Menu messages. Unless said otherwise, the high word of an identifier argument is the
// include-submenus flag.
#define MM_INSERTITEM 0x0180      // mp1 PMENUITEM, mp2 text; result: position or MIT_ERROR
#define MM_DELETEITEM 0x0181      // mp1 (id, fIncludeSubmenus); the first such item
#define MM_QUERYITEM 0x0182       // mp1 (id, fIncludeSubmenus), mp2 PMENUITEM; result TRUE if found
#define MM_SETITEM 0x0183         // mp1 (0, fIncludeSubmenus), mp2 PMENUITEM
#define MM_QUERYITEMCOUNT 0x0184  // result: number of items
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188  // as MM_DELETEITEM, but a submenu survives
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B  // mp1 (id, cch), mp2 buffer; result: length
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E  // mp1 id, mp2 text
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191  // mp1 (id, fIncludeSubmenus), mp2 mask; result attr & mask
#define MM_SETITEMATTR 0x0192    // mp1 (id, fIncludeSubmenus), mp2 (mask, data)
#define MM_ISITEMVALID 0x0193

// WinPopupMenu flags.
#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200

// A menu window from menu resource idMenu, owned by hwndFrame (choices go there as WM_COMMAND).
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
// Shows a pop-up menu at (x, y) in hwndParent's coordinates; returns at once.
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

// Menu styles.
#define MS_ACTIONBAR 0x00000001UL
#define MS_TITLEBUTTON 0x00000002UL
#define MS_VERTICALFLIP 0x00000004UL
#define MS_CONDITIONALCASCADE 0x00000040UL
