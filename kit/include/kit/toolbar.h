// Toolbars: a row or column of bitmap push buttons behind an 8-pixel grip, floating on the
// desktop or docked against an edge of a cell frame, with bubble help for the buttons.
#pragma once
#include <vector>
#include "kit/cells.h"

#define TB_HINTS 0x1
#define TB_VERTICAL 0x2
#define TB_TEXTS 0x4  // button n shows string resource TBSTR_TEXT + n under its bitmap
#define TB_LEFT 0x10
#define TB_TOP 0x20
#define TB_RIGHT 0x40
#define TB_BOTTOM 0x80
#define TB_EDGEMASK 0xF8  // none set: the toolbar floats

#define TBID_SEPARATOR 28673  // in a button list: a separator
#define TBID_HINT 28674       // the bubble window
#define TBSTR_TEXT 16384      // string resources TBSTR_TEXT + n: the texts under the buttons

// A toolbar: flags, frame id and the button identifiers, ended by 0. Button n shows
// bitmap resource n and has string resource n as its hint.
struct ToolbarDef {
  ULONG flags;
  ULONG id;
  const ULONG* buttons;
};

// One per button, pointed to by the button's first window word.
struct ButtonHintData {
  PFNWP previous;
  char hint[32];  // empty until the hint is first needed
};

// Kept for every toolbar frame, pointed to by the frame's first window word.
struct ToolbarData {
  PFNWP previous;
  HWND home;  // the cell frame it docks against
  ULONG flags;
  ULONG count;  // entries of the button list, separators included
  bool hintsOn;
  HWND bubble;
  HWND hintButton;  // the button the last bubble was shown for
  std::vector<HWND> buttons;
  std::vector<ButtonHintData> hints;
};

// Creates a toolbar of def and attaches it to a cell frame made by CreateCell.
void AttachToolbar(HWND cellFrame, const ToolbarDef* def);
// The toolbar frame, its buttons owned by owner; docked in parent or floating. 0 on failure.
HWND CreateToolbar(HWND owner, HWND parent, const ToolbarDef* def);
// Shows or takes away the texts under the buttons (TB_TEXTS) of a toolbar made by
// CreateToolbar; the toolbar takes its new natural size, and its cell lays itself out again.
void SetToolbarTexts(HWND toolbarFrame, bool on);
// Fills size with the toolbar's natural size or, given none, resizes the toolbar to it.
void QueryToolbarSize(PSIZEL size, HWND toolbarFrame);

MRESULT EXPENTRY ToolbarFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ToolbarGripProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY SeparatorProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY HintButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
