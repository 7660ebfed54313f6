// Accelerator tables: keys that become WM_COMMAND messages of a frame.
//
// A key pressed anywhere in a frame first goes, as WM_TRANSLATEACCEL with the key's QMSG,
// to the window with the focus. WinDefWindowProc hands it to the parent; a frame looks the
// key up in its own table (WinSetAccelTable) and, on a match, turns the QMSG into the
// command, which is posted to the frame instead of the key. A control that needs a key
// for itself (an entry field's Ctrl+C, Delete, Enter) answers FALSE, and the key stays its.
#pragma once
#include <vector>
#include "pm/win.h"

#define WM_TRANSLATEACCEL 0x0047  // mp1 PQMSG (a WM_CHAR); result TRUE when it became a command

// ACCEL.fs: what key is meant and which shift keys go with it. The shift keys must be held
// exactly as given; a character is matched regardless of its letter case.
#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

struct ACCEL {
  USHORT fs;
  USHORT key;  // a character (AF_CHAR) or a VK_ code (AF_VIRTUALKEY)
  USHORT cmd;
};
using PACCEL = ACCEL*;

struct ACCELTABLE {
  USHORT cAccel;
  USHORT codepage;
  ACCEL aaccel[1];
};
using PACCELTABLE = ACCELTABLE*;

#define RT_ACCELTABLE 8

// An accelerator table resource, as the resource compiler would build it.
void PmAddAccelTableResource(HMODULE hmod, ULONG id, std::vector<ACCEL> table);

HACCEL WinCreateAccelTable(HAB hab, PACCELTABLE pAccelTable);
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinDestroyAccelTable(HACCEL haccel);
// The table of a frame (hwndFrame 0: of the queue, which every frame without one uses).
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// Turns a WM_CHAR QMSG that matches an entry of haccel into its command for hwndFrame.
BOOL WinTranslateAccel(HAB hab, HWND hwndFrame, HACCEL haccel, PQMSG pqmsg);
