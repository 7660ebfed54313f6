// For each action on a control, the messages the control and its owner receive, in order,
// sent or posted.
#include <functional>
#include "controls_fixture.h"

namespace {

// Performs one action on a fresh control and compares the messages that it and its owner received
// with an expected list. A spy records both windows while the action runs and the queue is
// emptied; its records become Steps, so who got a message, which one, and whether it was posted or
// sent all have to match, in order.
enum Who { kCtl, kOwner };
struct Step {
  Who who;
  ULONG msg;
  bool posted;
  bool operator==(const Step&) const = default;
};
// Lets a failed comparison print readable steps instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << (s.who == kCtl ? "control" : "owner") << " 0x" << std::hex << s.msg << std::dec
            << (s.posted ? " posted" : " sent");
}

PFNWP g_previous = nullptr;
// Keeps the presses from the button's own procedure, so no WM_COMMAND follows. The spy still lists
// both, as they did reach the control. g_previous has to be set before the first press.
MRESULT EXPENTRY SwallowPress(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1UP) return nullptr;
  return g_previous(hwnd, msg, mp1, mp2);
}

struct Case {
  const char* what;
  PCSZ cls;
  ULONG style;
  std::function<void(HWND)> act;
  std::vector<Step> expect;
};

TEST_F(PmControlsTest, ActionsGiveTheseMessageSequences) {
  // Everything else the windows receive, such as painting, is left out of the comparison.
  const std::vector<ULONG> watched = {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_COMMAND, WM_CONTROL, EM_SETTEXTLIMIT};
  const Case cases[] = {
      {"push button click",
       WC_BUTTON,
       BS_PUSHBUTTON,
       [](HWND h) { PmTestPressButton(h); },
       {{kCtl, WM_BUTTON1DOWN, true}, {kCtl, WM_BUTTON1UP, true}, {kOwner, WM_COMMAND, true}}},
      {"check box click",
       WC_BUTTON,
       BS_AUTOCHECKBOX,
       [](HWND h) { PmTestPressButton(h); },
       {{kCtl, WM_BUTTON1DOWN, true}, {kCtl, WM_BUTTON1UP, true}, {kOwner, WM_CONTROL, false}}},
      {"a subclass swallows the press: no click",
       WC_BUTTON,
       BS_PUSHBUTTON,
       [](HWND h) {
         g_previous = WinSubclassWindow(h, SwallowPress);
         PmTestPressButton(h);
       },
       {{kCtl, WM_BUTTON1DOWN, true}, {kCtl, WM_BUTTON1UP, true}}},
      {"program sets a limit and a text",
       WC_ENTRYFIELD,
       ES_MARGIN,
       [](HWND h) {
         WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(10), nullptr);
         WinSetWindowText(h, "abc");
       },
       {{kCtl, EM_SETTEXTLIMIT, false}, {kOwner, WM_CONTROL, false}}},
      {"list item picked",
       WC_LISTBOX,
       0,
       [](HWND h) {
         WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("one"));
         PmTestPickListItem(h, 0);
       },
       {{kCtl, WM_BUTTON1DOWN, true}, {kOwner, WM_CONTROL, false}, {kCtl, WM_BUTTON1UP, true}}},
  };
  ULONG id = 100;
  for (const Case& c : cases) {
    HWND h = Control(c.cls, "Act", c.style, ++id, 20, 20, 160, 28);
    ASSERT_NE(h, 0u) << c.what;
    // Delivers what creating the control queued, so that the spy sees only the action.
    PmTestPumpUntilIdle();
    std::vector<Step> got;
    {
      // The inner block ends the spy before the control is destroyed.
      PmTestSpy spy({h, client_});
      c.act(h);
      PmTestPumpUntilIdle();
      for (const PmTestMsg& m : spy.Take(watched))
        got.push_back({m.hwnd == h ? kCtl : kOwner, m.msg, m.posted});
    }
    EXPECT_EQ(got, c.expect) << c.what;
    WinDestroyWindow(h);
  }
}

}  // namespace
