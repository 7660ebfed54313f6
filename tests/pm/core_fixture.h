// A fixture that brings the window layer up and down around each test, and a window
// class whose procedure logs what it receives.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "pm/pm.h"
#include "pm/testing.h"

class PmCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, 0u);
    Log().clear();
    ASSERT_TRUE(WinRegisterClass(hab_, "Test.Logger", LoggerProc, CS_SIZEREDRAW, 8));
  }
  void TearDown() override {
    PmTestPumpUntilIdle();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

  struct Entry {
    HWND hwnd;
    ULONG msg;
    bool sent;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry>& Log() {
    static std::vector<Entry> log;
    return log;
  }
  // The logged entries for the given messages only.
  static std::vector<Entry> Logged(const std::vector<ULONG>& msgs) {
    std::vector<Entry> out;
    for (const Entry& e : Log())
      for (ULONG m : msgs)
        if (e.msg == m) out.push_back(e);
    return out;
  }
  static MRESULT EXPENTRY LoggerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Log().push_back({hwnd, msg, WinInSendMsg(0) != 0});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  HWND Child(HWND parent, ULONG id, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE) {
    return WinCreateWindow(parent, "Test.Logger", "", style, x, y, cx, cy, parent, HWND_TOP, id, nullptr,
                           nullptr);
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
};
