// Painting: presentation spaces, colours, lines, text and bitmaps.
#pragma once
#include "pm/win.h"

// Colour indices.
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
// The indices proper run from 0 to 15. They mean colours only while the space is in index mode:
// after the switch to LCOLF_RGB, CLR_RED (2) would be read as 0x000002, almost black.
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

// System colours, which follow the desktop's palette.
#define SYSCLR_SHADOWHILITEBGND (-50L)
// These values run without a gap from -50 to -10, clear of the CLR_ range of -3 to 15, so one LONG
// parameter can carry either kind.
#define SYSCLR_SHADOWHILITEFGND (-49L)
#define SYSCLR_SHADOWTEXT (-48L)
#define SYSCLR_ENTRYFIELD (-47L)
#define SYSCLR_MENUDISABLEDTEXT (-46L)
#define SYSCLR_MENUHILITE (-45L)
#define SYSCLR_MENUHILITEBGND (-44L)
#define SYSCLR_PAGEBACKGROUND (-43L)
#define SYSCLR_FIELDBACKGROUND (-42L)
#define SYSCLR_BUTTONLIGHT (-41L)
#define SYSCLR_BUTTONMIDDLE (-40L)
#define SYSCLR_BUTTONDARK (-39L)
#define SYSCLR_BUTTONDEFAULT (-38L)
#define SYSCLR_TITLEBOTTOM (-37L)
#define SYSCLR_SHADOW (-36L)
#define SYSCLR_ICONTEXT (-35L)
#define SYSCLR_DIALOGBACKGROUND (-34L)
#define SYSCLR_HILITEFOREGROUND (-33L)
#define SYSCLR_HILITEBACKGROUND (-32L)
#define SYSCLR_INACTIVETITLETEXTBGND (-31L)
#define SYSCLR_ACTIVETITLETEXTBGND (-30L)
#define SYSCLR_INACTIVETITLETEXT (-29L)
#define SYSCLR_ACTIVETITLETEXT (-28L)
#define SYSCLR_OUTPUTTEXT (-27L)
#define SYSCLR_WINDOWSTATICTEXT (-26L)
#define SYSCLR_SCROLLBAR (-25L)
#define SYSCLR_BACKGROUND (-24L)
#define SYSCLR_ACTIVETITLE (-23L)
#define SYSCLR_INACTIVETITLE (-22L)
#define SYSCLR_MENU (-21L)
#define SYSCLR_WINDOW (-20L)
#define SYSCLR_WINDOWFRAME (-19L)
#define SYSCLR_MENUTEXT (-18L)
#define SYSCLR_WINDOWTEXT (-17L)
#define SYSCLR_TITLETEXT (-16L)
#define SYSCLR_ACTIVEBORDER (-15L)
#define SYSCLR_INACTIVEBORDER (-14L)
#define SYSCLR_APPWORKSPACE (-13L)
#define SYSCLR_HELPBACKGROUND (-12L)
#define SYSCLR_HELPTEXT (-11L)
#define SYSCLR_HELPHILITE (-10L)

// Colour table modes: after GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, 0)
// colours are RGB values 0xRRGGBB instead of indices.
#define LCOL_RESET 0x0001L
// The formats are numbers to compare, not bits to test: LCOLF_RGB (3) also contains the bits of
// LCOLF_INDRGB (1) and LCOLF_CONSECRGB (2).
#define LCOLF_CONSECRGB 0x0002L
#define LCOLF_RGB 0x0003L
#define LCOLF_INDRGB 0x0001L
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);

// WinBeginPaint pairs with WinEndPaint and WinGetPS with WinReleasePS; the two pairs are not to be
// mixed.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);

BOOL GpiSetColor(HPS hps, LONG lColor);
// Sets the current position, from which GpiLine draws. GpiLine leaves the position at its end
// point, so a connected outline needs one GpiMove and then a GpiLine for each side.
BOOL GpiMove(HPS hps, PPOINTL pptl);
LONG GpiLine(HPS hps, PPOINTL pptlEnd);
#define GPI_OK 1L
#define GPI_ERROR 0L

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);

// DT_LEFT and DT_TOP are zero and cannot be tested with &; they hold when the other alignment bits
// of their direction are absent. Those bits start at 0x0100, so they fit beside a static's kind:
// SS_TEXT | DT_CENTER | DT_VCENTER is 0x0501, and SS_KINDMASK still yields 1.
#define DT_LEFT 0x00000000
// Overwrites the caller's rectangle, so measure with a copy when the layout rectangle is still
// needed for drawing.
#define DT_QUERYEXTENT 0x00000002
#define DT_UNDERSCORE 0x00000010
#define DT_STRIKEOUT 0x00000020
#define DT_TEXTATTRS 0x00000040
#define DT_EXTERNALLEADING 0x00000080
#define DT_CENTER 0x00000100
#define DT_RIGHT 0x00000200
#define DT_TOP 0x00000000
#define DT_VCENTER 0x00000400
#define DT_BOTTOM 0x00000800
#define DT_HALFTONE 0x00001000
#define DT_MNEMONIC 0x00002000
#define DT_WORDBREAK 0x00004000
#define DT_ERASERECT 0x00008000
// Draws text in prcl (cchText -1: up to the terminating zero). With DT_QUERYEXTENT prcl is
// set to the text's extent instead. Returns the number of characters drawn.
LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);

#define DBM_NORMAL 0x0000
#define DBM_INVERT 0x0001
#define DBM_HALFTONE 0x0002
// Changes how pptlDst is read: four LONGs instead of two. The parameter's type stays PPOINTL, so
// the compiler cannot catch a flag that does not match the pointer.
#define DBM_STRETCH 0x0004
#define DBM_IMAGEATTRS 0x0008
// pptlDst is a point, or with DBM_STRETCH a PRECTL to stretch into; pwrcSrc may be null.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl);
#define DP_NORMAL 0x0000
// Halftone and invert have the opposite values in the DBM_ set (DBM_INVERT is 1, DBM_HALFTONE 2),
// so flags cannot be passed on between WinDrawBitmap and WinDrawPointer.
#define DP_HALFTONED 0x0001
#define DP_INVERTED 0x0002
#define DP_MINI 0x0004
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);

// Indices into the aptlPoints array of GpiQueryTextBox. An array of TXTBOX_COUNT points has room
// for all five; TXTBOX_CONCAT is where a following string would start.
#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints);

struct FONTMETRICS {
  CHAR szFamilyname[32];
  CHAR szFacename[32];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope;
  SHORT sInlineDir;
  SHORT sCharRot;
  USHORT usWeightClass;
  USHORT usWidthClass;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sFirstChar;
  SHORT sLastChar;
  SHORT sDefaultChar;
  SHORT sBreakChar;
  SHORT sNominalPointSize;
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;
  USHORT fsDefn;
  USHORT fsSelection;
  USHORT fsCapabilities;
  LONG lSubscriptXSize;
  LONG lSubscriptYSize;
  LONG lSubscriptXOffset;
  LONG lSubscriptYOffset;
  LONG lSuperscriptXSize;
  LONG lSuperscriptYSize;
  LONG lSuperscriptXOffset;
  LONG lSuperscriptYOffset;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  SHORT sKerningPairs;
  SHORT sFamilyClass;
  LONG lMatch;
};
using PFONTMETRICS = FONTMETRICS*;
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// Bitmaps.
struct BITMAPINFOHEADER2 {
  ULONG cbFix;
  // Unsigned, as is cy: convert to LONG before subtracting when centring, since 10 - 16 in ULONG
  // wraps to a huge positive number.
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
};
using PBITMAPINFOHEADER2 = BITMAPINFOHEADER2*;
// The SBMP_ numbers are values for the ibm parameter of WinGetSysBitmap, not bitmap handles.
#define SBMP_MENUCHECK 12
#define SBMP_CHECKBOXES 13
#define SBMP_TREEPLUS 43
#define SBMP_TREEMINUS 44
HBITMAP WinGetSysBitmap(HWND hwndDesktop, ULONG ibm);
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
BOOL GpiDeleteBitmap(HBITMAP hbm);
