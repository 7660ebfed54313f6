// Bubble help: the hint of a toolbar button in a small bordered window next to it, for
// 1.5 seconds, while the program is active. A bubble that timed out does not come back
// until the pointer has been over another button.
#include <cstring>
#include "kit_internal.h"

namespace {

constexpr LONG kBubblePaddingX = 4;
constexpr LONG kBubblePaddingY = 1;

bool ProgramActive(HWND toolbar, const ToolbarData& tb) {
  HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  return active && (active == toolbar || active == tb.home);
}

HWND CreateBubble(HWND toolbar, HWND& client) {
  ULONG fcf = FCF_BORDER | FCF_NOBYTEALIGN;
  HWND bubble = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, WC_STATIC, "", SS_TEXT | DT_CENTER | DT_VCENTER,
                                   NULLHANDLE, TBID_HINT, &client);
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
  // Room for the border and a little air around the centred text.
  return SIZEL{box[TXTBOX_TOPRIGHT].x - box[TXTBOX_TOPLEFT].x +
                   2 * (WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME) + kBubblePaddingX),
               box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y +
                   2 * (WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME) + kBubblePaddingY)};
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
  SWP own{};
  WinQueryWindowPos(button, &own);
  LONG x = corner.x, y = corner.y - size.cy;
  if (tb.flags & TB_VERTICAL) {
    x = corner.x + own.cx;
    y = corner.y;
  }
  // Where that leaves the screen's work area, the bubble goes on the other side of the
  // button, then as far in as it takes.
  RECTL area{};
  if (WinQueryDesktopWorkArea(HWND_DESKTOP, &area)) {
    if (tb.flags & TB_VERTICAL) {
      if (x + size.cx > area.xRight) x = corner.x - size.cx;
    } else if (y < area.yBottom) {
      y = corner.y + own.cy;
    }
    kit::KeepOnWorkArea(x, y, size.cx, size.cy);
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
