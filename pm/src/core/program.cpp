/*
 * Carries a program from initialisation through its message loop to termination, releasing in
 * reverse order whatever was obtained before a failure or the end.
 */
#include "pm/program.h"

int PmRunProgram(const std::function<HWND(HAB)>& createMain, const std::function<void(HWND)>& beforeDestroy) {
  HAB hab = WinInitialize(0);
  if (!hab) return -1;
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return -2;
  }
  int rc = 1;
  if (HWND main = createMain(hab)) {
    PmRunMessageLoop(hab);
    if (beforeDestroy) beforeDestroy(main);
    WinDestroyWindow(main);
    rc = 0;
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return rc;
}

void PmRunMessageLoop(HAB hab) {
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
}

BOOL PmCentreFrame(HWND frame) {
  SWP desktop{};
  WinQueryWindowPos(HWND_DESKTOP, &desktop);
  // Leaves an eighth of the desktop free on each side: a width of 800 gives x 100 and cx 600.
  return WinSetWindowPos(frame, 0, desktop.x + desktop.cx / 8, desktop.y + desktop.cy / 8, desktop.cx / 4 * 3,
                         desktop.cy / 4 * 3, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}
