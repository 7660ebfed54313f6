// The life of a program's main thread on the window layer.
#pragma once
#include <functional>
#include "pm/win.h"

// Brings up the anchor block and the message queue, lets createMain make the main window,
// dispatches messages until WM_QUIT, then calls beforeDestroy (when given) with the window
// still there, destroys it and gives up the queue and the anchor block. Returns 0 after
// WM_QUIT; 1 when createMain made no window (the loop does not run); -1 without an anchor
// block; -2 without a message queue.
int PmRunProgram(const std::function<HWND(HAB)>& createMain,
                 const std::function<void(HWND)>& beforeDestroy = {});

// Dispatches the queue's messages until WM_QUIT.
void PmRunMessageLoop(HAB hab);

// Gives a frame the middle three quarters of the desktop, shown and active.
BOOL PmCentreFrame(HWND frame);
