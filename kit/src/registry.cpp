// The anchor block, the kit's window classes and the tables of its records.
#include <unordered_map>
#include "kit_internal.h"

namespace kit {
namespace {
HAB g_anchor = 0;
// The tables only refer to the records; ReleaseCell and the toolbar frame's release delete them
// after taking them out.
std::unordered_map<HWND, CellData*> g_cells;
std::unordered_map<HWND, ToolbarData*> g_toolbars;

template <class T>
T* Lookup(const std::unordered_map<HWND, T*>& table, HWND hwnd) {
  // find, unlike operator[], adds no null entry for an unknown window.
  auto it = table.find(hwnd);
  return it == table.end() ? nullptr : it->second;
}
}  // namespace

HAB Anchor() { return g_anchor; }
void SetAnchor(HAB hab) { g_anchor = hab; }

CellData* CellDataOf(HWND frame) { return Lookup(g_cells, frame); }
void RememberCell(HWND frame, CellData* cell) {
  g_cells[frame] = cell;
  WinSetWindowPtr(frame, QWL_USER, cell);
}
void ForgetCell(HWND frame) {
  // The window word is cleared only if the window was in the table, so another window's word is
  // left alone.
  if (g_cells.erase(frame)) WinSetWindowPtr(frame, QWL_USER, nullptr);
}

ToolbarData* ToolbarDataOf(HWND toolbarFrame) { return Lookup(g_toolbars, toolbarFrame); }
void RememberToolbar(HWND toolbarFrame, ToolbarData* toolbar) {
  g_toolbars[toolbarFrame] = toolbar;
  WinSetWindowPtr(toolbarFrame, QWL_USER, toolbar);
}
void ForgetToolbar(HWND toolbarFrame) {
  if (g_toolbars.erase(toolbarFrame)) WinSetWindowPtr(toolbarFrame, QWL_USER, nullptr);
}

}  // namespace kit

void RegisterKitClasses(HAB hab) {
  // Must run before the first cell or toolbar is created, since their frames need these classes
  // for their clients.
  kit::SetAnchor(hab);
  WinRegisterClass(hab, "Uni.Cell.Client", CellBarProc, CS_SIZEREDRAW, 4);
  WinRegisterClass(hab, "Uni.Tb.Client", ToolbarGripProc, CS_SIZEREDRAW, 4);
  WinRegisterClass(hab, "Uni.Tb.Separator", SeparatorProc, CS_SIZEREDRAW, 4);
}

// A cell frame answers by searching its toolbars, itself and then its panes, coming back here for
// each nested window.
HWND FindWindowById(HWND window, ULONG id) {
  return HWNDFROMMP(WinSendMsg(window, WKM_FINDWINDOW, MPFROMLONG(id), nullptr));
}
