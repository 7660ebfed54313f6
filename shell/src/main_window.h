#pragma once
// The main window: its layout, its toolbar and the commands its client window carries out.
#include <string>

#include "dialogs/password_dialog.h"
#include "kit/kit.h"
#include "pm/pm.h"

namespace tn {

extern const CellDef MainLayout;
extern const ToolbarDef MainToolbar;

// The main frame of this run, or none before it is made and after it is gone.
extern HWND MainFrame;

// Saves the key ring, then ends the program; when nothing could be written, it runs on
// with the key ring as it is, unless a signal asked it to stop.
void SaveAndQuit(HWND client, MPARAM quitParameter = nullptr);

MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The commands, by the menu they belong to; each does nothing when its command is not its.
bool FileCommand(HWND client, USHORT id);
bool PageCommand(HWND client, USHORT id);
bool RecordCommand(HWND client, USHORT id);
bool PassphraseCommand(HWND client, USHORT id);
bool ExchangeCommand(HWND client, USHORT id);

// The File menu's items for the run's mode: Import, Export and Change Passphrase in an
// encrypted run, Encrypt in a plain one.
void ShowEncryptionCommands(bool encrypted);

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
// The list and its copies of the records' texts go, before the records themselves do.
void EndFind();

// A copied password leaves the clipboard after a while, and when the program ends, unless
// something else was copied since.
void ForgetPasswordLater();
void ClearPasswordFromClipboard();

// The run is stopped from outside (SIGTERM, SIGINT, SIGHUP, the desktop session's end):
// the key ring is saved as when the window is closed, then the program ends.
void WatchStopRequests(HWND client);
void StopWatchingStopRequests();
// Whether a signal asked this run to stop: it ends even when the key ring cannot be saved.
bool StopRequestedBySignal();

// The program's exit code once its loop has ended: 0, or 1 when a signal ended it with a
// key ring that could not be saved.
extern int RunExitCode;

// Automatic saving: a key ring that has a name is saved a short while after the last change
// the page manager is told of (WatchChanges hooks the shell to it). A failed automatic save
// is said once, until one succeeds; the next change tries again. A save the user asks for
// makes a pending one moot (ForgetPendingAutoSave). Switched by SetAutomaticSaving of
// shell/tnpad.h.
void WatchChanges(HWND client);
void ForgetPendingAutoSave(HWND client);
bool IsAutoSaveTimer(ULONG timerId);
void SaveAfterChanges(HWND client);

// Opens an encrypted key ring file through the password dialog, which tries each
// passphrase typed on the file and asks again, with the reason shown, until the file
// opens or the user cancels. True when it opened: the run is then encrypted under that
// passphrase. Cancelled, the run's mode and passphrase are as they were.
bool LoadAskingPassphrase(const std::string& fileName, PasswordAnswer& answer);

// Whether the start-up question is asked for a file named on the command line: no name, a
// file there whose first bytes are not "<?xml" (encrypted, whatever its name says), or,
// for a file that is not there (or empty), a last path component whose extension is ".CRP"
// in any letter case.
bool AsksForEncryption(const std::string& commandLineFile);
bool HasEncryptedExtension(const std::string& fileName);

// A name on the command line that leads nowhere is the key ring still to be made: the
// first record names the key ring after it, when nothing has taken the name by then, its
// folder is there and its extension says the run's mode (".crp" for an encrypted run, any
// other for a plain one); otherwise "new.crp" or "new.xml" in the current directory.
void NameKeyRingToBe(const std::string& fileName);

// Locking (locking.cpp, lock_panel.cpp). While locked, no command but Lock and Exit is
// carried out; the main window shows the lock panel alone.
bool LockCommand(HWND client, USHORT id);
bool LockTimer(HWND client, ULONG timerId);
bool IsLocked();
// Reads the key ring back with passphrase, which is wiped; none, or why it stays locked
// (a wrong passphrase, a file that cannot be read).
const char* Unlock(std::string& passphrase);
MRESULT EXPENTRY LockPanelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The lock panel takes the main window's new size.
void FitLockPanel();
// The idle time and the desktop's screen lock lock the key ring of an encrypted run.
void WatchForLock(HWND client);
void StopWatchingForLock();

// The current page's records take the focus, as when a key ring has just been opened.
void FocusRecords();

// An error that escaped a command, shown to the user.
void ShowCommandError(const char* what);

// The settings: File / Settings..., and applying them.
bool SettingsCommand(HWND client, USHORT id);
void ApplySettings();

// The key ring file this run works on, locked against other tnpads. For Open, a key ring
// another tnpad holds may be opened read-only when the user says so; for Save it is
// refused with a message. False when the run must leave the file alone; otherwise the
// run's lock is the file's (or it is read-only) and the one before is released.
enum class KeyRingUse { Open, Save };
bool ClaimKeyRing(const std::string& fileName, KeyRingUse use);
// Releases the lock; the run is no longer read-only.
void ForgetKeyRing();
bool KeyRingReadOnly();
// A change made in a read-only run is in no file until "Save as..." gives it one.
void NoteReadOnlyChange();
bool ReadOnlyChangesUnsaved();

}  // namespace tn
