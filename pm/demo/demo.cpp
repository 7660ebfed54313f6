// The window layer's demo: a standard frame with a menu bar and a client that paints a dial
// whose hand a timer turns.
#include "demo.h"
#include <cmath>
#include <cstring>
#include <string>
#include "pm/pm.h"

namespace {

// Used three times: as the id of the menu resource, of the icon resource and in the call that
// creates the frame. The three must stay equal for the frame to find both.
constexpr USHORT kMenu = 1;
constexpr USHORT kFile = 100, kExit = 101;
constexpr USHORT kView = 200, kRed = 201, kGreen = 202, kBlue = 203, kPause = 204;
constexpr USHORT kHelp = 300, kAbout = 301;
constexpr ULONG kTimer = 1;

// One per client window: allocated in WM_CREATE, reached through the pointer stored at offset 0 of
// the window's extra bytes, and deleted in WM_DESTROY. The starting color has to agree with the
// item that AddResources marks MIA_CHECKED, here Blue.
struct DemoState {
  int tick = 0;
  LONG color = CLR_DARKBLUE;
  bool paused = false;
};

// A key, 16 x 16, as the frame's icon when the desktop theme has none.
const char* const kKeyXpm =
    "/* XPM */\n"
    "static char *key[] = {\n"
    "\"16 16 3 1\",\n"
    "\"  c None\",\n"
    "\". c #8a6d1e\",\n"
    "\"+ c #f2c94c\",\n"
    "\"                \",\n"
    "\"   ....         \",\n"
    "\"  .++++.        \",\n"
    "\" .++..++.       \",\n"
    "\" .+.  .+.       \",\n"
    "\" .+.  .+.       \",\n"
    "\" .++..++......  \",\n"
    "\"  .+++++++++++. \",\n"
    "\"   ....+.+.+..  \",\n"
    "\"       .+.+.    \",\n"
    "\"        . .     \",\n"
    "\"                \",\n"
    "\"                \",\n"
    "\"                \",\n"
    "\"                \",\n"
    "\"                \"};\n";

// Runs before the frame is created, because the frame refers to these resources by id.
void AddResources() {
  PmMenuItemDef exit{"E~xit", kExit, MIS_TEXT, 0, {}};
  PmMenuItemDef red{"~Red", kRed, MIS_TEXT, 0, {}}, green{"~Green", kGreen, MIS_TEXT, 0, {}},
      blue{"~Blue", kBlue, MIS_TEXT, MIA_CHECKED, {}}, pause{"~Pause", kPause, MIS_TEXT, 0, {}};
  PmMenuItemDef sep{"", 0, MIS_SEPARATOR, 0, {}};
  PmMenuItemDef about{"~About...", kAbout, MIS_TEXT, 0, {}};
  PmAddMenuResource(0, kMenu,
                    {PmMenuItemDef{"~File", kFile, MIS_TEXT, 0, {exit}},
                     PmMenuItemDef{"~View", kView, MIS_TEXT, 0, {red, green, blue, sep, pause}},
                     PmMenuItemDef{"~Help", kHelp, MIS_TEXT, 0, {about}}});
  PmImageDef icon;
  icon.themeIcon = "dialog-password";
  icon.data.assign(kKeyXpm, kKeyXpm + std::strlen(kKeyXpm));
  PmAddPointerResource(0, kMenu, icon);
}

void Paint(HWND hwnd, const DemoState& s) {
  RECTL r;
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  WinQueryWindowRect(hwnd, &r);
  WinFillRect(hps, &r, SYSCLR_WINDOW);
  // A dial in the middle, its hand at the timer's count.
  LONG cx = (r.xRight - r.xLeft) / 2, cy = (r.yTop - r.yBottom) / 2 - 10;
  // The smaller half-extent limits the dial, less a 30 pixel margin. A 400 x 300 client gives cx
  // 200 and cy 140, so the radius is 110. The floor of 10 keeps the radius positive in a tiny
  // window.
  LONG radius = std::max<LONG>(std::min(cx, cy) - 30, 10);
  GpiSetColor(hps, CLR_PALEGRAY);
  for (int i = 0; i < 60; ++i) {
    // Sine for x and cosine for y start at twelve o'clock and run clockwise, since y grows upward
    // here. With i = 15 the angle is 90 degrees and the mark lies at the right.
    double a = i * 6.0 * M_PI / 180.0;
    LONG inner = i % 5 == 0 ? radius - 14 : radius - 6;
    POINTL from{cx + static_cast<LONG>(std::lround(inner * std::sin(a))),
                cy + static_cast<LONG>(std::lround(inner * std::cos(a)))};
    POINTL to{cx + static_cast<LONG>(std::lround(radius * std::sin(a))),
              cy + static_cast<LONG>(std::lround(radius * std::cos(a)))};
    GpiSetColor(hps, i % 5 == 0 ? CLR_DARKGRAY : CLR_PALEGRAY);
    GpiMove(hps, &from);
    GpiLine(hps, &to);
  }
  // Tick 75 leaves 15, so the hand points right. At one tick per 100 ms a full turn takes about
  // six seconds.
  double a = (s.tick % 60) * 6.0 * M_PI / 180.0;
  GpiSetColor(hps, s.color);
  // Three parallel lines, one pixel apart in x, thicken the hand.
  for (LONG d = -1; d <= 1; ++d) {
    POINTL centre{cx + d, cy};
    POINTL tip{cx + d + static_cast<LONG>(std::lround((radius - 18) * std::sin(a))),
               cy + static_cast<LONG>(std::lround((radius - 18) * std::cos(a)))};
    GpiMove(hps, &centre);
    GpiLine(hps, &tip);
  }
  RECTL title{r.xLeft, r.yTop - 40, r.xRight, r.yTop - 8};
  WinDrawText(hps, -1, "The window layer at work", &title, s.color, SYSCLR_WINDOW, DT_CENTER | DT_VCENTER);
  std::string ticks = "Timer ticks: " + std::to_string(s.tick);
  RECTL foot{r.xLeft + 8, r.yBottom + 6, r.xRight - 8, r.yBottom + 28};
  WinDrawText(hps, -1, ticks.c_str(), &foot, SYSCLR_WINDOWTEXT, SYSCLR_WINDOW, DT_LEFT | DT_VCENTER);
  WinEndPaint(hps);
}

// Sets all three color items on each call, so exactly one stays checked. The menu is a sibling of
// the client, hence the step up to the frame.
void CheckColor(HWND client, USHORT chosen) {
  HWND menu = WinWindowFromID(WinQueryWindow(client, QW_PARENT), FID_MENU);
  for (USHORT id : {kRed, kGreen, kBlue})
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
               MPFROM2SHORT(MIA_CHECKED, id == chosen ? MIA_CHECKED : 0));
}

MRESULT EXPENTRY DemoClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Null until WM_CREATE has stored the state and again after WM_DESTROY, which is why the timer
  // and paint cases test it.
  auto* s = static_cast<DemoState*>(WinQueryWindowPtr(hwnd, 0));
  switch (msg) {
    case WM_CREATE:
      WinSetWindowPtr(hwnd, 0, new DemoState);
      WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kTimer, 100);
      return nullptr;
    case WM_DESTROY:
      // The timer stops before the state goes, and the pointer is cleared so that a later message
      // cannot reach freed memory.
      WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kTimer);
      delete s;
      WinSetWindowPtr(hwnd, 0, nullptr);
      return nullptr;
    case WM_TIMER:
      // Pausing leaves the timer running and only holds the count, so the hand resumes where it
      // stopped.
      if (s && !s->paused && SHORT1FROMMP(mp1) == kTimer) {
        ++s->tick;
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return nullptr;
    case WM_PAINT:
      if (s) Paint(hwnd, *s);
      return nullptr;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        // Posted, not sent, so this command finishes before the close is handled.
        case kExit: WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr); break;
        case kRed:
          s->color = CLR_RED;
          CheckColor(hwnd, kRed);
          break;
        case kGreen:
          s->color = CLR_DARKGREEN;
          CheckColor(hwnd, kGreen);
          break;
        case kBlue:
          s->color = CLR_DARKBLUE;
          CheckColor(hwnd, kBlue);
          break;
        case kPause: {
          s->paused = !s->paused;
          HWND menu = WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), FID_MENU);
          WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kPause, TRUE),
                     MPFROM2SHORT(MIA_CHECKED, s->paused ? MIA_CHECKED : 0));
          break;
        }
        case kAbout:
          WinMessageBox(HWND_DESKTOP, hwnd, "A frame, a menu bar, a painted client and a timer.", "About", 0,
                        MB_OK | MB_INFORMATION);
          break;
      }
      // Shows a new color at once, even while paused, when no tick would cause a repaint.
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

int PmDemoMain() {
  return PmRunProgram([](HAB hab) {
    AddResources();
    // The dial is computed from the client's size, so CS_SIZEREDRAW repaints all of it on
    // resizing. The extra bytes hold the DemoState pointer.
    WinRegisterClass(hab, "Pm.Demo.Client", DemoClientProc, CS_SIZEREDRAW, sizeof(void*));
    ULONG flags = 0x483F;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Pm.Demo.Client", "Window layer demo", 0, 0,
                                    kMenu, &client);
    if (frame) PmCentreFrame(frame);
    return frame;
  });
}
