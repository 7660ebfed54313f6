// Where the search field and the result list go in the main frame: the field at the right
// end of the toolbar while the toolbar lies along the top or bottom edge, else in a row of
// its own above the notebook; the list, while a search shows, in the notebook's place.
#include <algorithm>

#include "main_window.h"
#include "views/page_manager.h"

namespace tn {
namespace {

constexpr LONG kFieldWidth = 240;
constexpr LONG kFieldHeight = 24;
constexpr LONG kGap = 6;

PFNWP g_previousFrameProc = nullptr;

SWP* FindSwp(PSWP swp, LONG n, HWND hwnd) {
  for (LONG i = 0; i < n; ++i)
    if (swp[i].hwnd == hwnd) return &swp[i];
  return nullptr;
}

// The docked toolbar lying along the top or bottom edge, among the frame's positions.
SWP* RowToolbar(PSWP swp, LONG n) {
  for (LONG i = 0; i < n; ++i) {
    if (!swp[i].hwnd || WinQueryWindowUShort(swp[i].hwnd, QWS_ID) != MainToolbar.id) continue;
    const ULONG flags = LONGFROMMR(WinSendMsg(swp[i].hwnd, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr));
    if ((flags & (TB_TOP | TB_BOTTOM)) && !(flags & TB_VERTICAL)) return &swp[i];
  }
  return nullptr;
}

LONG FormatFind(HWND frame, PSWP swp, PRECTL client, MPARAM mp1, MPARAM mp2) {
  LONG n = LONGFROMMR(g_previousFrameProc(frame, WM_FORMATFRAME, mp1, mp2));
  (void)client;
  const HWND field = SearchFieldWindow(), list = ResultListWindow();
  SWP* notebook = PageManager ? FindSwp(swp, n, PageManager->Notebook) : nullptr;
  if (!swp || n <= 0 || !field || !list || !notebook) return n;
  SWP f{};
  f.hwnd = field;
  f.hwndInsertBehind = HWND_TOP;
  f.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ZORDER;
  if (SWP* row = RowToolbar(swp, n)) {
    SIZEL buttons{};
    QueryToolbarSize(&buttons, row->hwnd);
    f.cy = std::min(kFieldHeight, row->cy - 4);
    f.cx = std::clamp<LONG>(row->cx - buttons.cx - 2 * kGap, 0, kFieldWidth);
    f.x = row->x + row->cx - f.cx - kGap;
    f.y = row->y + (row->cy - f.cy) / 2;
  } else {
    // A row of its own, taken from the top of the notebook.
    const LONG height = kFieldHeight + 4;
    f.cy = kFieldHeight;
    f.cx = std::min(kFieldWidth, notebook->cx - 2 * kGap);
    f.x = notebook->x + notebook->cx - f.cx - kGap;
    f.y = notebook->y + notebook->cy - height + 2;
    notebook->cy = std::max<LONG>(0, notebook->cy - height);
  }
  swp[n++] = f;
  SWP l = *notebook;
  l.hwnd = list;
  l.hwndInsertBehind = HWND_TOP;
  if (Searching()) {
    l.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
    notebook->fl = (notebook->fl & ~SWP_SHOW) | SWP_HIDE;
  } else {
    l.fl = SWP_SIZE | SWP_MOVE | SWP_HIDE;
    notebook->fl = (notebook->fl & ~SWP_HIDE) | SWP_SHOW;
  }
  swp[n++] = l;
  return n;
}

MRESULT EXPENTRY FindFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYFRAMECTLCOUNT: return MRFROMLONG(LONGFROMMR(g_previousFrameProc(hwnd, msg, mp1, mp2)) + 2);
    case WM_FORMATFRAME:
      return MRFROMLONG(FormatFind(hwnd, static_cast<PSWP>(mp1), static_cast<PRECTL>(mp2), mp1, mp2));
    case WM_DESTROY: DestroyFindWindows(); break;
  }
  return g_previousFrameProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void AttachFindLayout(HWND frame) {
  g_previousFrameProc = WinSubclassWindow(frame, FindFrameProc);
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
}

}  // namespace tn
