// What the kit's files share: the anchor block, the records by window, subclassing.
#pragma once
#include "kit/kit.h"
#include "pm/gpi.h"

namespace kit {

HAB Anchor();
void SetAnchor(HAB hab);

// The kit's records by window. A window's first word points to its record as well (that
// is what the program's procedures read); the tables tell the kit which words are its own.
CellData* CellDataOf(HWND frame);
void RememberCell(HWND frame, CellData* cell);
void ForgetCell(HWND frame);
ToolbarData* ToolbarDataOf(HWND toolbarFrame);
void RememberToolbar(HWND toolbarFrame, ToolbarData* toolbar);
void ForgetToolbar(HWND toolbarFrame);

// Installs a definition's procedure on hwnd with a subclass record as its first word.
// The record goes when the window is destroyed. False when the record cannot be had.
bool InstallSubclass(HWND hwnd, PFNWP proc);
// Installs a definition's frame procedure on a cell frame; the cell's record goes when the
// frame is destroyed. Returns the frame procedure it replaced.
PFNWP InstallFrameProc(HWND frame, PFNWP proc);
// The subclass record of hwnd, or null.
SubclassRecord* SubclassOf(HWND hwnd);
// Frees a cell's record and its toolbar list; floating toolbars go with it.
void ReleaseCell(HWND frame);

inline bool Floating(ULONG flags) { return (flags & TB_EDGEMASK) == 0; }
inline ULONG ToolbarFlags(HWND toolbar) {
  return LONGFROMMR(WinSendMsg(toolbar, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr));
}

// Moves a window of size cx x cy at (x, y) on the desktop into the desktop's work area, as
// far as it fits.
void KeepOnWorkArea(LONG& x, LONG& y, LONG cx, LONG cy);

// Lays out a cell frame's docked toolbars and panes after the frame's own layout.
LONG FormatCell(HWND frame, CellData& cell, PSWP swp, PRECTL client);

// The pale gray of the grip, the separators and the bubble was the button face of the
// desktop the kit was drawn for; here it is the face of the desktop we run on.
constexpr LONG kPaleGray = SYSCLR_BUTTONMIDDLE;
constexpr LONG kGrip = 8;       // depth of a toolbar's grip
constexpr LONG kSeparator = 7;  // a separator is 7 x 7
constexpr LONG kBar = 2;        // width of a cell's bar
constexpr ULONG kHintTimer = 1;
constexpr ULONG kHintMilliseconds = 1500;

}  // namespace kit
