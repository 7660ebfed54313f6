// The quiet-time watch and the desktop's screen lock, each posting its message to the
// window that asked. The screen lock comes over a private session bus of the test's own,
// from a stand-in screen saver (dbus-send).
#include <QElapsedTimer>
#include <Qt>
#include <string>

#include "core_fixture.h"
#include "pm/idle.h"
#include "pm/session_lock.h"
#include "private_bus.h"

namespace {

constexpr ULONG kQuiet = WM_USER + 41;
constexpr ULONG kLocked = WM_USER + 42;

class SessionWatch : public PmCoreTest {
 protected:
  void SetUp() override {
    PmCoreTest::SetUp();
    window_ = WinCreateWindow(HWND_DESKTOP, "Test.Logger", "watched", WS_VISIBLE, 100, 100, 200, 150, 0,
                              HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(window_, 0u);
    PmTestPumpUntilIdle();
  }
  void TearDown() override {
    PmWatchInputIdle(NULLHANDLE, 0, nullptr, 0);
    PmStopWatchingSessionLock();
    WinDestroyWindow(window_);
    PmCoreTest::TearDown();
  }
  std::size_t Count(ULONG msg) const {
    std::size_t n = 0;
    for (const Entry& e : Log()) n += e.hwnd == window_ && e.msg == msg;
    return n;
  }
  // Pumps until msg has come count times, for up to two seconds.
  bool Arrives(ULONG msg, std::size_t count) const {
    QElapsedTimer clock;
    clock.start();
    while (Count(msg) < count && clock.elapsed() < 2000) PmTestPumpFor(20);
    return Count(msg) >= count;
  }

  HWND window_ = 0;
};

TEST_F(SessionWatch, TheQuietTimePostsOnceAndInputStartsTheCountAgain) {
  PmWatchInputIdle(window_, kQuiet, nullptr, 300);
  for (int i = 0; i < 6; ++i) {
    PmTestPumpFor(120);
    if (i % 2) PmTestPressKey(Qt::Key_A, 0, window_);
    else PmTestMouseMove(window_, 10 + i, 10);
  }
  EXPECT_EQ(Count(kQuiet), 0u);
  PmTestPumpFor(450);
  EXPECT_EQ(Count(kQuiet), 1u);
  PmTestPumpFor(450);
  EXPECT_EQ(Count(kQuiet), 1u);  // once for one quiet stretch
  PmTestClick(window_, 20, 20);
  PmTestPumpFor(450);
  EXPECT_EQ(Count(kQuiet), 2u);
  PmWatchInputIdle(window_, kQuiet, nullptr, 0);
  PmTestClick(window_, 20, 20);
  PmTestPumpFor(450);
  EXPECT_EQ(Count(kQuiet), 2u);
}

TEST_F(SessionWatch, TheScreenSaversLockOnTheSessionBusIsPosted) {
  if (!PrivateBus::Installed()) GTEST_SKIP() << PrivateBus::kMissing;
  PrivateBus bus;
  ASSERT_TRUE(bus.Up());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
  ASSERT_TRUE(PmWatchSessionLock(window_, kLocked, MPFROMSHORT(7)));
  // Said again until heard: the bus takes the watch's interest a moment after it asked.
  QElapsedTimer clock;
  clock.start();
  while (Count(kLocked) == 0 && clock.elapsed() < 3000) {
    ASSERT_TRUE(bus.ScreenSaverSays("true"));
    PmTestPumpFor(100);
  }
  PmTestPumpFor(200);
  const std::size_t heard = Count(kLocked);
  ASSERT_GE(heard, 1u);
  ASSERT_TRUE(bus.ScreenSaverSays("false"));  // the screen saver ends: no lock
  PmTestPumpFor(300);
  EXPECT_EQ(Count(kLocked), heard);
  ASSERT_TRUE(bus.ScreenSaverSays("true", "org.gnome.ScreenSaver"));
  ASSERT_TRUE(Arrives(kLocked, heard + 1));
  PmStopWatchingSessionLock();
  ASSERT_TRUE(bus.ScreenSaverSays("true"));
  PmTestPumpFor(300);
  EXPECT_EQ(Count(kLocked), heard + 1);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST_F(SessionWatch, WithoutABusNothingIsWatched) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
  EXPECT_FALSE(PmWatchSessionLock(window_, kLocked, nullptr));
  PmTestPumpFor(100);
  EXPECT_EQ(Count(kLocked), 0u);
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
