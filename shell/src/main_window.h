#pragma once
// The main window: its layout, its toolbar and the commands its client window carries out.
#include <string>

#include "kit/kit.h"
#include "pm/pm.h"

namespace tn {

extern const CellDef MainLayout;
extern const ToolbarDef MainToolbar;

// The main frame of this run, or none before it is made and after it is gone.
extern HWND MainFrame;

MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The commands, by the menu they belong to; each does nothing when its command is not its.
bool FileCommand(HWND client, USHORT id);
bool PageCommand(HWND client, USHORT id);
bool RecordCommand(HWND client, USHORT id);
// Keyboard-era commands: page turning, find, undo, opening a record's URL.
bool PageTurningCommand(USHORT id);
bool UrlCommand(USHORT id);
bool UndoCommand(USHORT id);
bool FindCommand(USHORT id);

// The search field and its result list (find_window.cpp), laid out in the frame by
// find_layout.cpp. A command may change the records the list shows: it is told before and
// after each one.
void CreateFindWindows(HWND frame);
void DestroyFindWindows();
void AttachFindLayout(HWND frame);
HWND SearchFieldWindow();
HWND ResultListWindow();
bool Searching();
void FindBeforeCommand();
void FindAfterCommand();

// A copied password leaves the clipboard after a while, and when the program ends, unless
// something else was copied since.
void ForgetPasswordLater(HWND client, const char* password);
bool IsPasswordTimer(ULONG timerId);
void ClearPasswordFromClipboard();

// The run is stopped from outside (SIGTERM, SIGINT, SIGHUP, the desktop session's end):
// the key ring is saved as when the window is closed, then the program ends.
void WatchStopRequests(HWND client);
void StopWatchingStopRequests();

// Whether the start-up question is asked for a file named on the command line: no name, or
// a last path component whose extension is ".CRP" in any letter case.
bool AsksForEncryption(const std::string& commandLineFile);

// The current page's records take the focus, as when a key ring has just been opened.
void FocusRecords();

// An error that escaped a command, shown to the user.
void ShowCommandError(const char* what);

}  // namespace tn
