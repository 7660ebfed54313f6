// Dialog templates and the dialog calls. A template holds the dialog frame and
// its controls in tab order, each with a rectangle in dialog units: x units are
// a quarter of the dialog font's average character width, y units an eighth of
// its height, counted from the lower left corner. The frame's size is the area
// inside the desktop's title bar and border. Controls show only with WS_VISIBLE.
// Single-line fields, buttons and labels lower than their text needs grow about
// their middle; a static icon takes the size of an icon. A dialog opens centred
// over its owner's window, with the focus on its first control that takes it.
#pragma once

#include "pm/types.h"
#include "pm/win.h"

#include <string>
#include <vector>

#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

struct DLGITEMTEMPLATE {
  PCSZ pszClass = nullptr;  // WC_* or a registered class name (kept as given)
  std::string text;         // "~" marks the mnemonic; "#n" names bitmap n on BS_BITMAP buttons
  ULONG id = 0;             // 0 or 0xFFFF for controls nobody asks for
  ULONG flStyle = 0;        // WS_* | the class's styles
  SHORT x = 0, y = 0, cx = 0, cy = 0;
};

struct DLGTEMPLATE {
  ULONG id = 0;
  std::string title;
  ULONG flStyle = 0;        // WS_* | FS_* of the dialog frame
  ULONG flCreateFlags = 0;  // FCF_*; 0 gives FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  std::string font;                    // "size.name"; empty for the default "9.WarpSans"
  std::vector<DLGITEMTEMPLATE> items;  // in tab order
};
typedef const DLGTEMPLATE* PCDLGTEMPLATE;

// Registers a template under RT_DIALOG and its id.
void PmAddDialogResource(HMODULE hmod, DLGTEMPLATE dlg);

// The dialog font's average character width and height in pixels ("9.WarpSans";
// null or empty for the default).
void WinQueryDlgUnits(PCSZ pszFont, LONG* cxChar, LONG* cyChar);
// Maps rectangles between dialog units and pixels for the window's dialog font
// (WinMapDlgPoints in PM): fCalcWindowCoords TRUE maps units to pixels.
BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);

// The template is looked up in the resources of hmod (0: the program's).
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PCDLGTEMPLATE pdlgt,
                  PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
ULONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
