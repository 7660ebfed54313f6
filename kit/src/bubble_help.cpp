// Bubble help: the hint of a toolbar button in a small bordered window next to it, for
// 1.5 seconds, while the program is active. A bubble that timed out does not come back
// until the pointer has been over another button.
#include <cstring>
#include "kit_internal.h"

namespace {

bool ProgramActive(HWND toolbar, const ToolbarData& tb) {
  HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  return active && (active == toolbar || active == tb.home);
}

HWND CreateBubble(HWND toolbar, HWND& client) {
  ULONG fcf = FCF_BORDER | FCF_NOBYTEALIGN;
  HWND bubble = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, WC_STATIC, "", SS_TEXT | DT_VCENTER, NULLHANDLE,
                                   TBID_HINT, &client);
  if (!bubble || !client) return bubble;
  // Above the toolbar's window, whether the toolbar floats or is docked.
  WinSetOwner(bubble, toolbar);
  static char font[] = "9.WarpSans";
  WinSetPresParam(client, PP_FONTNAMESIZE, sizeof font, font);
  LONG gray = kit::kPaleGray;
  WinSetPresParam(client, PP_BACKGROUNDCOLORINDEX, sizeof gray, &gray);
  return bubble;
}

SIZEL TextSize(HWND client, const char* text) {
  POINTL box[TXTBOX_COUNT] = {};
  HPS hps = WinGetPS(client);
  GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
  WinReleasePS(hps);
  return SIZEL{
      box[TXTBOX_TOPRIGHT].x - box[TXTBOX_TOPLEFT].x + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME),
      box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME)};
}

void ShowBubble(HWND button, ToolbarData& tb, ButtonHintData& hint) {
  if (tb.bubble) WinDestroyWindow(tb.bubble);
  tb.bubble = 0;
  if (tb.hintButton) WinStopTimer(kit::Anchor(), tb.hintButton, kit::kHintTimer);
  tb.hintButton = button;

  HWND client = 0;
  HWND bubble = CreateBubble(WinQueryWindow(button, QW_PARENT), client);
  if (!bubble) return;
  tb.bubble = bubble;
  // A missing string leaves the buffer empty, so the load is tried again next time.
  if (!hint.hint[0])
    WinLoadString(kit::Anchor(), NULLHANDLE, WinQueryWindowUShort(button, QWS_ID), sizeof hint.hint,
                  hint.hint);
  WinSetWindowText(client, hint.hint);
  SIZEL size = TextSize(client, hint.hint);

  POINTL corner{0, 0};
  WinMapWindowPoints(button, HWND_DESKTOP, &corner, 1);
  LONG x = corner.x, y = corner.y - size.cy;
  if (tb.flags & TB_VERTICAL) {
    SWP swp{};
    WinQueryWindowPos(button, &swp);
    x = corner.x + swp.cx;
    y = corner.y;
  }
  WinSetWindowPos(bubble, HWND_TOP, x, y, size.cx, size.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  WinStartTimer(kit::Anchor(), button, kit::kHintTimer, kit::kHintMilliseconds);
}

}  // namespace

MRESULT EXPENTRY HintButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* hint = static_cast<ButtonHintData*>(WinQueryWindowPtr(hwnd, QWL_USER));
  HWND toolbar = WinQueryWindow(hwnd, QW_PARENT);
  ToolbarData* tb = kit::ToolbarDataOf(toolbar);
  if (!hint || !tb) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  PFNWP previous = hint->previous;
  switch (msg) {
    case WM_MOUSEMOVE:
      if ((tb->flags & TB_HINTS) && tb->hintsOn && ProgramActive(toolbar, *tb) && tb->hintButton != hwnd)
        ShowBubble(hwnd, *tb, *hint);
      break;
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == kit::kHintTimer) {
        if (tb->bubble) WinDestroyWindow(tb->bubble);
        tb->bubble = 0;
        WinStopTimer(kit::Anchor(), hwnd, kit::kHintTimer);
      }
      break;
    default: break;
  }
  return previous(hwnd, msg, mp1, mp2);
}
