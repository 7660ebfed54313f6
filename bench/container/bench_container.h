// A container window to measure, made the way the program makes one.
#pragma once

#include "pm/pm.h"
#include "pm/testing.h"

#include <QApplication>
#include <QWidget>

class BenchApplication {
 public:
  BenchApplication(int&, char**) : hab_(WinInitialize(0)), hmq_(WinCreateMsgQueue(hab_, 0)) {}
  ~BenchApplication() {
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

 private:
  HAB hab_;
  HMQ hmq_;
};

class BenchContainer {
 public:
  BenchContainer() {
    top_ =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Bench", 0, 0, 0, 800, 600, 0, HWND_TOP, 1, nullptr, nullptr);
    cnr_ = WinCreateWindow(top_, WC_CONTAINER, "", WS_VISIBLE | CCS_SINGLESEL, 0, 0, 800, 600, top_, HWND_TOP,
                           1009, nullptr, nullptr);
  }
  ~BenchContainer() {
    WinDestroyWindow(top_);
    QApplication::processEvents();
  }
  MRESULT Send(ULONG msg, MPARAM mp1, MPARAM mp2) { return WinSendMsg(cnr_, msg, mp1, mp2); }
  void SetDetailView();
  // Shows the window and paints it once, all of it.
  void ShowAndPaint() {
    WinShowWindow(top_, TRUE);
    QApplication::processEvents();
    PmTestWidgetOf(top_)->repaint();
  }

 private:
  HWND top_ = 0;
  HWND cnr_ = 0;
};
