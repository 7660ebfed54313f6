// The container control: a list of caller-shaped records shown as icons or as a
// detail view of columns, with sorting, filtering and in-place editing.
#pragma once

#include <pm/types.h>

// The class WC_CONTAINER itself is named in win.h with the other system classes.

// Class styles of the container (low word of the window style).
#define CCS_SINGLESEL 0x0001UL
#define CCS_READONLY 0x0002UL
#define CCS_AUTOPOSITION 0x0004UL

// The in-place editor is a child of the container with this identifier.
#define CID_MLE 0x7E31

// Messages.
#define CM_BASE 0x0400
#define CM_ALLOCRECORD (CM_BASE + 0)
#define CM_INSERTRECORD (CM_BASE + 1)
#define CM_REMOVERECORD (CM_BASE + 2)
#define CM_FREERECORD (CM_BASE + 3)
#define CM_QUERYRECORD (CM_BASE + 4)
#define CM_QUERYRECORDEMPHASIS (CM_BASE + 5)
#define CM_SETRECORDEMPHASIS (CM_BASE + 6)
#define CM_INVALIDATERECORD (CM_BASE + 7)
#define CM_SETCNRINFO (CM_BASE + 8)
#define CM_QUERYCNRINFO (CM_BASE + 9)
#define CM_ARRANGE (CM_BASE + 10)
#define CM_ALLOCDETAILFIELDINFO (CM_BASE + 11)
#define CM_INSERTDETAILFIELDINFO (CM_BASE + 12)
#define CM_QUERYDETAILFIELDINFO (CM_BASE + 13)
#define CM_INVALIDATEDETAILFIELDINFO (CM_BASE + 14)
#define CM_REMOVEDETAILFIELDINFO (CM_BASE + 15)
#define CM_FREEDETAILFIELDINFO (CM_BASE + 16)
#define CM_SORTRECORD (CM_BASE + 17)
#define CM_FILTER (CM_BASE + 18)
#define CM_OPENEDIT (CM_BASE + 19)
#define CM_CLOSEEDIT (CM_BASE + 20)
#define CM_QUERYRECORDRECT (CM_BASE + 21)
// Not in PM: the arrow in a detail column's title that shows the order; mp1 the PFIELDINFO
// (none: no arrow), mp2 TRUE for ascending.
#define CM_SETSORTARROW (CM_BASE + 40)

// Notification codes, in the high word of WM_CONTROL's first parameter.
#define CN_ENTER 1
#define CN_CONTEXTMENU 2
#define CN_BEGINEDIT 3
#define CN_REALLOCPSZ 4
#define CN_ENDEDIT 5
#define CN_EMPHASIS 6
// Not in PM: the title of a detail column was clicked; mp2 is its PFIELDINFO.
#define CN_COLUMNTITLE 40

// Views and attributes (CNRINFO flWindowAttr).
#define CV_ICON 0x0001UL
#define CV_DETAIL 0x0002UL
#define CV_MINI 0x0004UL
#define CA_DETAILSVIEWTITLES 0x0100UL

// Record emphasis and state (RECORDCORE flRecordAttr).
#define CRA_SELECTED 0x0001UL
#define CRA_CURSORED 0x0002UL
#define CRA_SOURCE 0x0004UL
#define CRA_FILTERED 0x0008UL
#define CRA_RECORDREADONLY 0x0010UL

// Positions: query commands, and placement values stood in for a record or field
// pointer in RECORDINSERT / FIELDINFOINSERT.
#define CMA_FIRST 0x0010
#define CMA_LAST 0x0020
#define CMA_END 0x0040
#define CMA_PREV 0x0080
#define CMA_NEXT 0x0100
#define CMA_ITEMORDER 0x0001
#define CMA_TOP 0x0001
#define CMA_BOTTOM 0x0002
// CM_REMOVERECORD / CM_REMOVEDETAILFIELDINFO flags.
#define CMA_FREE 0x0001
#define CMA_INVALIDATE 0x0002
// CM_INVALIDATERECORD flags.
#define CMA_REPOSITION 0x0001
#define CMA_NOREPOSITION 0x0002
#define CMA_TEXTCHANGED 0x0004
// CM_SETCNRINFO: which fields of CNRINFO are set.
#define CMA_FLWINDOWATTR 0x0001UL
#define CMA_PFIELDINFOLAST 0x0002UL
#define CMA_XVERTSPLITBAR 0x0004UL
#define CMA_LINESPACING 0x0008UL
#define CMA_CNRTITLE 0x0010UL

// Column data and title attributes (FIELDINFO flData, flTitle).
#define CFA_LEFT 0x00000001UL
#define CFA_RIGHT 0x00000002UL
#define CFA_CENTER 0x00000004UL
#define CFA_STRING 0x00000010UL
#define CFA_BITMAPORICON 0x00000020UL
#define CFA_SEPARATOR 0x00000100UL
#define CFA_HORZSEPARATOR 0x00000200UL
#define CFA_INVISIBLE 0x00000400UL
#define CFA_FIREADONLY 0x00001000UL
#define CFA_FITITLEREADONLY 0x00002000UL

typedef struct _RECORDCORE {
  ULONG cb;                             // size of this part, sizeof(RECORDCORE)
  ULONG flRecordAttr;                   // CRA_ flags
  POINTL ptlIcon;                       // position in the icon view
  struct _RECORDCORE* preccNextRecord;  // allocation chain
  PSZ pszIcon;                          // text under the icon; the caller's
  HPOINTER hptrIcon;
  HPOINTER hptrMiniIcon;  // small icon; 0 scales hptrIcon
  HBITMAP hbmBitmap;
  HBITMAP hbmMiniBitmap;
  PVOID pTreeItemDesc;
  PSZ pszText;
  PSZ pszName;
  PSZ pszTree;
} RECORDCORE, *PRECORDCORE;

typedef struct _FIELDINFO {
  ULONG cb;
  ULONG flData;      // CFA_ data kind, alignment, separators
  ULONG flTitle;     // CFA_ title attributes
  PVOID pTitleData;  // the title text (CFA_STRING)
  ULONG offStruct;   // offset of the field from the start of the record
  PVOID pUserData;
  struct _FIELDINFO* pNextFieldInfo;  // next column, in display order once inserted
  ULONG cxWidth;                      // 0: the container chooses
} FIELDINFO, *PFIELDINFO;

typedef struct _RECORDINSERT {
  ULONG cb;
  PRECORDCORE pRecordOrder;  // insert after this record, or CMA_FIRST / CMA_END
  PRECORDCORE pRecordParent;
  ULONG fInvalidateRecord;
  ULONG zOrder;  // CMA_TOP or CMA_BOTTOM
  ULONG cRecordsInsert;
} RECORDINSERT, *PRECORDINSERT;

typedef struct _FIELDINFOINSERT {
  ULONG cb;
  PFIELDINFO pFieldInfoOrder;  // insert after this column, or CMA_FIRST / CMA_END
  ULONG fInvalidateFieldInfo;
  ULONG cFieldInfoInsert;
} FIELDINFOINSERT, *PFIELDINFOINSERT;

typedef struct _CNRINFO {
  ULONG cb;
  PFIELDINFO pFieldInfoLast;  // last column of the left half of a split view
  PSZ pszCnrTitle;
  ULONG flWindowAttr;  // CV_ and CA_ flags
  ULONG cRecords;      // answered by CM_QUERYCNRINFO
  ULONG cFields;       // answered by CM_QUERYCNRINFO
  LONG cyLineSpacing;
  LONG xVertSplitbar;  // split bar position, pixels from the left
} CNRINFO, *PCNRINFO;

typedef struct _NOTIFYRECORDENTER {
  HWND hwndCnr;
  ULONG fKey;  // TRUE from the keyboard, FALSE from a double click
  PRECORDCORE pRecord;
  PFIELDINFO pFieldInfo;  // not in PM: the detail view's column double-clicked, or none
} NOTIFYRECORDENTER, *PNOTIFYRECORDENTER;

typedef struct _NOTIFYRECORDEMPHASIS {
  HWND hwndCnr;
  PRECORDCORE pRecord;
  ULONG fEmphasisMask;
} NOTIFYRECORDEMPHASIS, *PNOTIFYRECORDEMPHASIS;

typedef struct _CNREDITDATA {
  ULONG cb;
  HWND hwndCnr;
  PRECORDCORE pRecord;
  PFIELDINFO pFieldInfo;  // none for the icon text
  PSZ* ppszText;          // where the edited text lives in the record
  ULONG cbText;           // bytes of the edited text, with its terminating NUL
  ULONG id;
} CNREDITDATA, *PCNREDITDATA;

// CM_QUERYRECORDRECT: mp1 the RECTL to fill (container window coordinates), mp2 this.
typedef struct _QUERYRECORDRECT {
  ULONG cb;
  PRECORDCORE pRecord;
  ULONG fRightSplitWindow;
  ULONG fsExtent;
} QUERYRECORDRECT, *PQUERYRECORDRECT;

// CM_SORTRECORD's comparison (negative, zero, positive) and CM_FILTER's test.
typedef SHORT (*PFNCNRSORT)(PRECORDCORE p1, PRECORDCORE p2, PVOID pStorage);
typedef BOOL (*PFNCNRFILTER)(PRECORDCORE p, PVOID pStorage);
