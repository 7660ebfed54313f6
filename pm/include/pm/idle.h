// Not in PM: word that the person at the screen has left it. One watch for the program.
#pragma once
#include "pm/types.h"

// Posts msg (with mp1) to hwnd once milliseconds have passed without a key, a mouse button,
// a move of the mouse over the program's windows or a turn of its wheel; the next input
// starts the count again, to post again after the same quiet time. A new call replaces
// the watch; 0 milliseconds, or a window that is gone, ends it.
void PmWatchInputIdle(HWND hwnd, ULONG msg, MPARAM mp1, ULONG milliseconds);
