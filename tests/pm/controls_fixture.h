// Brings the window layer up around each test and gives it an owner window: a frame
// whose client logs what its controls tell it.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "pm/pm.h"
#include "pm/testing.h"

// Sets up in dependency order, anchor block, message queue, window class, then frame, and tears
// down in reverse. Controls made with Control are children of client_ and owned by it, so their
// notifications arrive at OwnerProc, which logs them in Notes for the test to compare.
class PmControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, 0u);
    // The log is static and outlives each fixture object, so entries from the previous test must
    // go.
    Notes().clear();
    ASSERT_TRUE(WinRegisterClass(hab_, "Test.Owner", OwnerProc, 0, 8));
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Owner", "Owner", 0, 0, 0, &client_);
    ASSERT_NE(frame_, 0u);
    WinSetWindowPos(frame_, HWND_TOP, 100, 100, 640, 420, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    PmTestClearDialogs();
    PmTestClearFileDialogs();
    PmTestForgetConversations();
    PmTestPumpUntilIdle();
  }
  void TearDown() override {
    // Handles messages still queued while their windows exist.
    PmTestPumpUntilIdle();
    WinDestroyWindow(frame_);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

 public:
  // What the owner was told: WM_COMMAND (posted) and WM_CONTROL (sent).
  struct Note {
    ULONG msg;
    USHORT id;
    USHORT code;  // WM_CONTROL's notification code, WM_COMMAND's source
    bool sent;
    bool operator==(const Note&) const = default;
  };
  // Static because OwnerProc is a plain callback with no fixture object to reach.
  static std::vector<Note>& Notes() {
    static std::vector<Note> notes;
    return notes;
  }
  // WM_COMMAND carries its source in mp2, WM_CONTROL its code in the high half of mp1. Both stop
  // here; the rest gets default handling.
  static MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND)
      Notes().push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), WinInSendMsg(0) != 0});
    if (msg == WM_CONTROL)
      Notes().push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), WinInSendMsg(0) != 0});
    if (msg == WM_COMMAND || msg == WM_CONTROL) return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

 protected:
  HWND Control(PCSZ cls, PCSZ text, ULONG style, ULONG id, LONG x, LONG y, LONG cx, LONG cy) {
    return WinCreateWindow(client_, cls, text, style | WS_VISIBLE, x, y, cx, cy, client_, HWND_TOP, id,
                           nullptr, nullptr);
  }

  // Text longer than 511 bytes comes back cut to fit the buffer.
  std::string Text(HWND hwnd) {
    char buf[512];
    WinQueryWindowText(hwnd, sizeof buf, buf);
    return buf;
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND frame_ = 0;
  HWND client_ = 0;
};
