// Cells: frame windows whose client area is shared between up to two panes, side by side
// or stacked, with an optional bar that the user drags to change the split and clicks
// with mouse button 2 to turn the layout. Panes are controls or further cells.
#pragma once
#include "pm/pm.h"

// Definition flags of a cell: the kind in bits 0-1, then the bar, fixing and hiding bits,
// the initial split (1..9 give the first pane 10..90 percent) in bits 8-11.
#define CELL_CONTROL 0x0
#define CELL_SIDEBYSIDE 0x1
#define CELL_STACKED 0x2
#define CELL_NONE 0x3
#define CELL_KINDMASK 0x3
#define CELL_BAR 0x4
#define CELL_FIXED 0x8
#define CELL_FIXFIRST 0x10
#define CELL_FIXSECOND 0x20
#define CELL_HIDEFIRST 0x40
#define CELL_HIDESECOND 0x80
#define CELL_SPLIT(tenths) (((ULONG)(tenths)&0xF) << 8)

// The kit's private messages; mp2 is always 0.
#define WKM_FINDWINDOW 0x2000         // mp1 identifier -> the window with it inside the tree, or 0
#define WKM_QUERYTOOLBARFLAGS 0x2001  // -> the toolbar's current flags
#define WKM_FINDCELL 0x2002           // mp1 identifier -> the cell whose first or second pane has it

// One cell or control. For a control leaf: class, text, style (WS_* and class styles), id
// and an optional subclass procedure. For a cell: frame title, frame creation flags
// (FCF_*), frame id (also the resource id of its menu and icon), the two panes, an
// optional frame procedure (the cell then gets no layout from the kit), an optional
// client procedure and the size of the pane that has a fixed size.
struct CellDef {
  ULONG flags;
  PCSZ className;
  PCSZ text;
  ULONG style;
  ULONG id;
  const CellDef* firstChild;
  const CellDef* secondChild;
  PFNWP windowProc;
  PFNWP clientProc;
  ULONG fixedSize;
};

// Where a procedure the kit installed from a definition finds the procedure it replaced:
// the window's first window word points to this record.
struct SubclassRecord {
  PFNWP previous;
};

// One toolbar attached to a cell, most recently attached first.
struct ToolbarEntry {
  HWND toolbar;
  ToolbarEntry* next;
};

// Kept for every cell frame, pointed to by the frame's first window word.
struct CellData {
  PFNWP previous;  // the frame procedure the kit's subclass forwards to
  RECTL area;      // the client area left after docked toolbars, frame coordinates
  ULONG flags;     // low 8 bits of the definition's flags; rotation changes them
  ULONG split;     // percent of the area given to the first pane
  ULONG fixedSize;
  HWND client;  // the cell's client window, which is also its bar
  HWND first;
  HWND second;
  ToolbarEntry* toolbars;
};

// Registers "Uni.Cell.Client", "Uni.Tb.Client" and "Uni.Tb.Separator"; keeps the anchor.
void RegisterKitClasses(HAB hab);
// Builds the cell or control of def with its panes; the frame or control, or 0.
HWND CreateCell(HWND owner, HWND parent, const CellDef* def);
// The window with identifier id inside a cell frame or toolbar frame, or 0.
HWND FindWindowById(HWND window, ULONG id);
// Lets the user move rect (window coordinates; bounds in desktop coordinates, or none) with
// the mouse: 1 moved (rect now in desktop coordinates), -1 released where it started,
// 0 cancelled.
LONG TrackMove(PRECTL bounds, PRECTL rect, HWND window);
// Hands a message on to the procedure the kit replaced when it installed a definition's
// procedure on hwnd, or to WinDefWindowProc when there is none.
MRESULT CallPreviousProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

MRESULT EXPENTRY CellFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY CellBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
