// Not in PM: word that the desktop session has locked its screen, from the freedesktop
// screen saver (org.freedesktop.ScreenSaver ActiveChanged(true) on the session bus, or
// GNOME's org.gnome.ScreenSaver) and
// from the login manager (org.freedesktop.login1.Session Lock of this process's session
// on the system bus). One watch for the program.
#pragma once
#include "pm/types.h"

// Posts msg (with mp1) to hwnd each time either says the session locks. Where neither bus
// is there, nothing happens and nothing is posted; the result tells whether a bus was
// reached. A new call replaces the watch.
BOOL PmWatchSessionLock(HWND hwnd, ULONG msg, MPARAM mp1);
// Ends the watch and leaves both buses.
void PmStopWatchingSessionLock();
