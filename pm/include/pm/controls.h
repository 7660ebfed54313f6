// The standard controls: push buttons and check boxes, statics, entry fields,
// multi-line editors, list boxes, spin buttons and the notebook. Each is a
// registered window class whose default procedure drives a Qt widget; a
// subclass sees every message first.
#pragma once

#include "pm/types.h"
#include "pm/win.h"

// The class codes WC_BUTTON ... WC_NOTEBOOK are in win.h.

// ---- Buttons -----------------------------------------------------------------
// The low four bits choose the kind; the rest are modifiers.
#define BS_PUSHBUTTON 0x0000UL
#define BS_CHECKBOX 0x0001UL
#define BS_AUTOCHECKBOX 0x0002UL
#define BS_PRIMARYSTYLES 0x000FUL
#define BS_BITMAP 0x0040UL          // text "#n" names bitmap resource n
#define BS_DEFAULT 0x0400UL         // pressed by Enter in its dialog
#define BS_NOPOINTERFOCUS 0x0800UL  // a click does not take the focus
#define BS_AUTOSIZE 0x2000UL        // size -1 takes the bitmap's (or text's) size

#define BM_CLICK 0x0200       // mp1 TRUE: up-click only
#define BM_QUERYCHECK 0x0201  // -> 0 unchecked, 1 checked
#define BM_SETCHECK 0x0202    // mp1 0/1 -> previous state
#define BM_SETDEFAULT 0x0203  // mp1 TRUE/FALSE

#define BN_CLICKED 1  // WM_CONTROL from a check box

// ---- Statics -----------------------------------------------------------------
// Kinds in the low byte; SS_TEXT takes the DT_ alignment bits of gpi.h.
#define SS_TEXT 0x0001UL
#define SS_GROUPBOX 0x0002UL
#define SS_ICON 0x0003UL
#define SS_BITMAP 0x0004UL
#define SS_KINDMASK 0x000FUL

#define SM_SETHANDLE 0x0210    // mp1 HPOINTER (SS_ICON) or HBITMAP (SS_BITMAP)
#define SM_QUERYHANDLE 0x0211  // -> the handle shown

// ---- Entry fields ------------------------------------------------------------
#define ES_LEFT 0x0000UL
#define ES_CENTER 0x0001UL
#define ES_RIGHT 0x0002UL
#define ES_AUTOSCROLL 0x0004UL
#define ES_MARGIN 0x0008UL  // the border lies outside the rectangle
#define ES_READONLY 0x0040UL
#define ES_UNREADABLE 0x0080UL  // shows no characters (passphrases)

#define EM_QUERYCHANGED 0x0220  // -> TRUE once after the text changed
#define EM_SETTEXTLIMIT 0x0221  // mp1 the most characters the field takes
#define EM_SETREADONLY 0x0222
#define EM_SETSEL 0x0223  // mp1 MPFROM2SHORT(first, last)
// Not in PM: mp1 a text the field shows, greyed, while it is empty and says what it is for.
#define EM_SETHINTTEXT 0x0230

// Not in PM: an entry field or MLE marked secret keeps its selection off the X11 PRIMARY
// selection and copies with the password-manager hint; a container so marked in
// CN_BEGINEDIT passes the mark to that edit's editor.
BOOL PmSetSecretText(HWND hwnd, BOOL secret);
BOOL PmQuerySecretText(HWND hwnd);

#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004

// ---- Multi-line editor -------------------------------------------------------
#define MLS_WORDWRAP 0x0001UL
#define MLS_BORDER 0x0002UL
#define MLS_VSCROLL 0x0004UL
#define MLS_HSCROLL 0x0008UL
#define MLS_READONLY 0x0010UL

#define MLM_SETTEXTLIMIT 0x0240
#define MLM_QUERYCHANGED 0x0241
#define MLM_SETREADONLY 0x0242
#define MLM_QUERYTEXTLENGTH 0x0243

#define MLN_CHANGE 0x0007

// ---- List boxes --------------------------------------------------------------
#define LS_MULTIPLESEL 0x0001UL
#define LS_OWNERDRAW 0x0002UL  // WM_MEASUREITEM and WM_DRAWITEM to the owner
#define LS_NOADJUSTPOS 0x0004UL
#define LS_HORZSCROLL 0x0008UL

#define LIT_END (-1)
#define LIT_FIRST (-1)
#define LIT_NONE (-1)
#define LIT_SORTASCENDING (-2)

#define LM_QUERYITEMCOUNT 0x0260  // -> count
#define LM_INSERTITEM 0x0261      // mp1 index or LIT_END/LIT_SORTASCENDING, mp2 text -> index
#define LM_SETTOPINDEX 0x0262
#define LM_DELETEITEM 0x0263  // mp1 index -> items left
// mp1 index, mp2 TRUE select / FALSE deselect; LIT_NONE with FALSE deselects all
#define LM_SELECTITEM 0x0264
#define LM_QUERYSELECTION 0x0265  // mp1 LIT_FIRST -> index or LIT_NONE
#define LM_SETITEMTEXT 0x0266     // mp1 index, mp2 text
#define LM_QUERYITEMTEXTLENGTH 0x0267
#define LM_QUERYITEMTEXT 0x0268  // mp1 MPFROM2SHORT(index, buffer size), mp2 buffer -> length
#define LM_DELETEALL 0x0269
#define LM_SETITEMHEIGHT 0x026A

#define LN_SELECT 1
#define LN_ENTER 5

// What an owner-drawn list box hands its owner in WM_DRAWITEM. The owner returns
// TRUE when it drew the item; when it also left fsState different from fsStateOld,
// the list box adds its own selection highlight.
struct OWNERITEM {
  HWND hwnd;
  HPS hps;
  ULONG fsState;
  ULONG fsAttribute;
  ULONG fsStateOld;
  ULONG fsAttributeOld;
  RECTL rclItem;
  LONG idItem;  // the item's index
  ULONG hItem;
};
typedef OWNERITEM* POWNERITEM;

// ---- Spin buttons ------------------------------------------------------------
#define SPBS_ALLCHARACTERS 0x0000UL
#define SPBS_NUMERICONLY 0x0001UL
#define SPBS_READONLY 0x0002UL
#define SPBS_MASTER 0x0010UL
#define SPBS_SERVANT 0x0000UL
#define SPBS_JUSTDEFAULT 0x0000UL
#define SPBS_JUSTLEFT 0x0008UL
#define SPBS_JUSTRIGHT 0x0004UL
#define SPBS_JUSTCENTER 0x000CUL
#define SPBS_FASTSPIN 0x0100UL

#define SPBM_SETCURRENTVALUE 0x0280  // mp1 value
#define SPBM_SETLIMITS 0x0281        // mp1 upper, mp2 lower
#define SPBM_QUERYVALUE 0x0282       // mp1 LONG*, mp2 MPFROM2SHORT(0, SPBQ_*) -> TRUE when valid
#define SPBM_QUERYLIMITS 0x0283      // mp1 LONG* upper, mp2 LONG* lower
#define SPBM_SPINUP 0x0284           // mp1 steps
#define SPBM_SPINDOWN 0x0285

#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
#define SPBQ_DONOTUPDATE 3

#define SPBN_UPARROW 0x0020
#define SPBN_DOWNARROW 0x0021
#define SPBN_CHANGE 0x0023

// ---- Notebook ----------------------------------------------------------------
#define BKS_BACKPAGESBR 0x0001UL
#define BKS_MAJORTABTOP 0x0040UL
#define BKS_TABBEDDIALOG 0x0800UL

// Page styles (the low short of BKM_INSERTPAGE's mp2).
#define BKA_STATUSTEXTON 0x0001
#define BKA_MAJOR 0x0040
#define BKA_MINOR 0x0080
#define BKA_AUTOPAGESIZE 0x0100
// Positions and queries (the high short of mp2 of BKM_INSERTPAGE and BKM_QUERYPAGEID).
#define BKA_FIRST 0x0004
#define BKA_LAST 0x0002
#define BKA_NEXT 0x0008
#define BKA_PREV 0x0010
#define BKA_TOP 0x0020
// Ranges for BKM_DELETEPAGE and BKM_QUERYPAGECOUNT.
#define BKA_ALL 0x0001
#define BKA_SINGLE 0x0002
#define BKA_END 0x0004

// mp1 page id, mp2 BKA_SINGLE / BKA_ALL; the page's window is hidden, and stays the program's to destroy
#define BKM_DELETEPAGE 0x0300
#define BKM_INSERTPAGE 0x0301      // mp1 reference page id, mp2 MPFROM2SHORT(style, position) -> new page id
#define BKM_QUERYPAGECOUNT 0x0302  // mp1 0, mp2 BKA_END -> count
#define BKM_QUERYPAGEID 0x0303     // mp1 page id, mp2 MPFROM2SHORT(position, BKA_MAJOR) -> page id or 0
#define BKM_QUERYPAGEWINDOWHWND 0x0304  // mp1 page id -> page window
#define BKM_QUERYSTATUSLINETEXT 0x0305  // mp1 page id, mp2 BOOKTEXT* -> length
#define BKM_QUERYTABTEXT 0x0306         // mp1 page id, mp2 BOOKTEXT* -> length
#define BKM_SETPAGEWINDOWHWND 0x0307    // mp1 page id, mp2 window (filling the page)
#define BKM_SETSTATUSLINETEXT 0x0308    // mp1 page id, mp2 text
#define BKM_SETTABTEXT 0x0309           // mp1 page id, mp2 text
#define BKM_TURNTOPAGE 0x030A           // mp1 page id

#define BKN_PAGESELECTED 130  // WM_CONTROL, mp2 PAGESELECTNOTIFY*
#define BKN_PAGEDELETED 132

struct BOOKTEXT {
  PSZ pString;
  ULONG textLen;  // the buffer's size
};
typedef BOOKTEXT* PBOOKTEXT;

struct PAGESELECTNOTIFY {
  HWND hwndBook;
  ULONG ulPageIdCur;
  ULONG ulPageIdNew;
};
typedef PAGESELECTNOTIFY* PPAGESELECTNOTIFY;
