// An exception that a window procedure lets out where the window system called in stops
// at the layer, goes to the program's last-resort handler, and the program runs on.
#include <Qt>
#include <functional>
#include <stdexcept>
#include "core_fixture.h"
#include "pm/lastresort.h"

namespace {

// The message ThrowerProc throws on next. A test sets it just before the action under test.
ULONG g_throwOn = 0;
std::vector<ULONG> g_after;  // messages that arrived after the throw

MRESULT EXPENTRY ThrowerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == g_throwOn) {
    // Disarming before the throw makes it happen once. Otherwise a repeated message, such as the
    // next timer tick or paint, would throw again and spoil the exact count of caught exceptions.
    g_throwOn = 0;
    throw std::runtime_error("thrown on " + std::to_string(msg));
  }
  if (msg == WM_USER + 9) g_after.push_back(msg);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// The path under test runs from an armed message through the throw in ThrowerProc to the handler
// installed here, which records the exception's text in caught_.
class PmLastResortTest : public PmCoreTest {
 protected:
  void SetUp() override {
    PmCoreTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab_, "Test.Thrower", ThrowerProc, CS_SIZEREDRAW, 8));
    window_ = WinCreateWindow(HWND_DESKTOP, "Test.Thrower", "", WS_VISIBLE, 50, 50, 200, 100, 0, HWND_TOP, 1,
                              nullptr, nullptr);
    ASSERT_NE(window_, 0u);
    // The field is owned by window_, so its WM_CONTROL notifications reach ThrowerProc. It also
    // serves as a second place for the focus to go.
    field_ = WinCreateWindow(window_, WC_ENTRYFIELD, "", WS_VISIBLE, 10, 10, 100, 24, window_, HWND_TOP, 2,
                             nullptr, nullptr);
    ASSERT_NE(field_, 0u);
    PmTestPumpUntilIdle();
    // Installed once the windows are up, keeping the handler that was there before. The lambda
    // captures this, so it must not stay installed longer than the fixture lives.
    previous_ =
        PmSetExceptionHandler([this](std::exception_ptr e) { caught_.push_back(PmExceptionText(e)); });
  }
  void TearDown() override {
    PmSetExceptionHandler(previous_);
    // A throw that was armed but never happened must not go off among the messages of the
    // teardown.
    g_throwOn = 0;
    PmCoreTest::TearDown();
  }
  HWND window_ = 0, field_ = 0;
  std::vector<std::string> caught_;
  PmExceptionHandler previous_;
};

TEST_F(PmLastResortTest, EachWayTheWindowSystemCallsInCatchesAndTheProgramRunsOn) {
  struct Case {
    const char* way;
    ULONG msg;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"a click", WM_BUTTON1DOWN, [this] { PmTestClick(window_, 150, 50); }},
      {"a key", WM_CHAR, [this] { PmTestPressKey(Qt::Key_A, 0, window_); }},
      {"painting", WM_PAINT, [this] { WinUpdateWindow(window_); }},
      {"the focus", WM_SETFOCUS,
       [this] {
         // Moving the focus away and back ensures that window_ gets a WM_SETFOCUS whether or not
         // it had the focus at the start.
         WinSetFocus(HWND_DESKTOP, field_);
         PmTestPumpUntilIdle();
         WinSetFocus(HWND_DESKTOP, window_);
       }},
      {"a timer", WM_TIMER,
       [this] {
         // Several ticks fit into the 60 ms; the first throws and the later ones pass through
         // normally.
         WinStartTimer(hab_, window_, 1, 10);
         PmTestPumpFor(60);
         WinStopTimer(hab_, window_, 1);
       }},
      {"the program's loop", WM_USER + 1,
       [this] {
         // The posted message is fetched and dispatched by a loop written out here, so the throw
         // passes through WinDispatchMsg called from program code, not from the test pump.
         WinPostMsg(window_, WM_USER + 1, nullptr, nullptr);
         QMSG q;
         while (WinPeekMsg(hab_, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &q);
       }},
      {"a control's notification", WM_CONTROL, [this] { PmTestSetText(field_, "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    caught_.clear();
    g_after.clear();
    // Armed only now, so that messages left from the case before cannot set it off.
    g_throwOn = c.msg;
    c.act();
    PmTestPumpUntilIdle();
    // Comparing the whole vector also demands that the handler ran exactly once.
    EXPECT_EQ(caught_, std::vector<std::string>{"thrown on " + std::to_string(c.msg)});
    // Nothing of the unwound delivery is left behind: sends and posts go on as before.
    EXPECT_FALSE(WinInSendMsg(hab_));
    // One message is posted and one sent; the sent one arrives at once, the posted one during the
    // pump, which makes the two entries expected below.
    WinPostMsg(window_, WM_USER + 9, nullptr, nullptr);
    WinSendMsg(window_, WM_USER + 9, nullptr, nullptr);
    PmTestPumpUntilIdle();
    EXPECT_EQ(g_after.size(), 2u);
  }
}

TEST_F(PmLastResortTest, WithoutAHandlerTheMessageGoesToStandardError) {
  PmSetExceptionHandler(nullptr);
  g_throwOn = WM_USER + 1;
  // The capture starts before the pump, since the text is written while the message is being
  // delivered.
  testing::internal::CaptureStderr();
  WinPostMsg(window_, WM_USER + 1, nullptr, nullptr);
  PmTestPumpUntilIdle();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("thrown on " + std::to_string(WM_USER + 1)), std::string::npos) << err;
  EXPECT_EQ(g_throwOn, 0u);  // it was thrown
  // A handler that throws itself ends there too.
  PmSetExceptionHandler([](std::exception_ptr) { throw std::logic_error("the handler failed"); });
  g_throwOn = WM_USER + 1;
  testing::internal::CaptureStderr();
  WinPostMsg(window_, WM_USER + 1, nullptr, nullptr);
  PmTestPumpUntilIdle();
  err = testing::internal::GetCapturedStderr();
  // The text looked for is that of the handler's own exception, not of the one it was given.
  EXPECT_NE(err.find("the handler failed"), std::string::npos) << err;
}
