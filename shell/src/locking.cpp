// Locking the key ring: File / Lock, a quiet time without input, and the desktop locking
// its screen. The key ring is saved and every page goes with its records' texts; the
// passphrase and the key are wiped. Unlocking reads the file again with the passphrase
// typed, so that only the right one brings the pages back, each in the view it had.
#include <string>
#include <vector>

#include "main_window.h"
#include "timer_ids.h"
#include "pm/idle.h"
#include "pm/session_lock.h"
#include "resources/command_ids.h"
#include "runtime/system.h"
#include "shell/idle_lock.h"
#include "views/page_client.h"
#include "views/page_manager.h"

namespace tn {
namespace {

// While a dialog is open over the main window its caller holds records: the lock waits
// for it to close, and asks it to.
constexpr ULONG kLockRetryTimer = LockRetryTimerId;
constexpr ULONG kLockRetryMs = 250;

std::chrono::milliseconds g_idleTime = std::chrono::minutes(5);
HWND g_client = NULLHANDLE;
HWND g_panel = NULLHANDLE;
bool g_retrying = false;
bool g_reload = false;  // whether unlocking reads the file

// What a page showed, for the same page when the file brings it back.
struct PageView {
  ULONG attributes = 0;
  bool showExpired = false;
  std::uint8_t passwordMode = PasswordShown;
  std::ptrdiff_t selected = -1;
};
std::vector<PageView> g_views;  // the saved pages', in order
std::ptrdiff_t g_currentView = -1;

ULONG ViewAttributes(const ContainerClass& page) {
  CNRINFO info{};
  info.cb = sizeof info;
  WinSendMsg(page.CnrWindow, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
  return info.flWindowAttr;
}

std::ptrdiff_t SelectedPosition(const ContainerClass& page) {
  const KeyRecord* selected = page.SelectedRecord();
  const std::vector<KeyRecord*> records = page.Records();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i] == selected) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// Only populated pages are saved, so only they come back.
void RememberViews() {
  g_views.clear();
  g_currentView = -1;
  const ContainerClass* current = PageManager->CurrentPage();
  for (const auto& page : PageManager->Pages) {
    if (!page->Populated) continue;
    if (page.get() == current) g_currentView = static_cast<std::ptrdiff_t>(g_views.size());
    g_views.push_back({ViewAttributes(*page), page->ShowExpired, page->PasswordMode, SelectedPosition(*page)});
  }
}

void RestoreViews() {
  const auto& pages = PageManager->Pages;
  for (std::size_t i = 0; i < pages.size() && i < g_views.size(); ++i) {
    ContainerClass& page = *pages[i];
    const PageView& view = g_views[i];
    page.SetView(view.attributes);
    if (view.showExpired != page.ShowExpired) page.ToggleExpiredFilter();
    for (int turns = 0; turns < 3 && page.PasswordMode != view.passwordMode; ++turns) page.CyclePasswordMode();
    const std::vector<KeyRecord*> records = page.Records();
    if (view.selected >= 0 && static_cast<std::size_t>(view.selected) < records.size())
      WinSendMsg(page.CnrWindow, CM_SETRECORDEMPHASIS, MPFROMP(records[view.selected]->Core()),
                 MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
  }
  if (g_currentView >= 0 && static_cast<std::size_t>(g_currentView) < pages.size())
    WinSendMsg(PageManager->Notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[g_currentView]->PageId), nullptr);
  g_views.clear();
}

}  // namespace

// Over the menu bar and the toolbar too, which stay beneath it disabled.
void FitLockPanel() {
  if (!g_panel) return;
  RECTL area{};
  WinQueryWindowRect(MainFrame, &area);
  WinSetWindowPos(g_panel, HWND_TOP, 0, 0, area.xRight - area.xLeft, area.yTop - area.yBottom,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER);
}

namespace {

// Made before anything is closed: without it the key ring could not be unlocked again.
bool MakePanel() {
  g_panel = WinLoadDlg(MainFrame, MainFrame, LockPanelProc, NULLHANDLE, ids::LockPanel, nullptr);
  if (!g_panel) return false;
  const std::string& name = PageManager->Document.FileName;
  WinSetDlgItemText(g_panel, ids::LockFileName,
                    name.empty() ? "(a new key ring, not saved yet)" : ExpandFileName(name).c_str());
  return true;
}

void ShowPanel() {
  WinShowWindow(PageManager->Notebook, FALSE);
  WinEnableWindow(WinWindowFromID(MainFrame, FID_MENU), FALSE);
  FitLockPanel();
  WinShowWindow(g_panel, TRUE);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(g_panel, ids::LockPassphraseField));
}

void HidePanel() {
  if (g_panel) WinDestroyWindow(g_panel);
  g_panel = NULLHANDLE;
  WinEnableWindow(WinWindowFromID(MainFrame, FID_MENU), TRUE);
  WinShowWindow(PageManager->Notebook, TRUE);
}

void Lock() {
  TnXMLDocClass& document = PageManager->Document;
  if (IsLocked() || !document.Encrypted) return;
  // A dialog or message box is open: it is asked to close, and the lock comes once it has.
  if (!WinIsWindowEnabled(MainFrame)) {
    if (const HWND active = WinQueryActiveWindow(HWND_DESKTOP); active && active != MainFrame)
      WinDismissDlg(active, DID_CANCEL);
    if (!g_retrying) WinStartTimer(WinQueryAnchorBlock(g_client), g_client, kLockRetryTimer, kLockRetryMs);
    g_retrying = true;
    return;
  }
  // Unlocking reads the file back: a key ring that is not in its file cannot be locked
  // without losing what is not there.
  if (document.FileName.empty() && PageManager->AnyPagePopulated()) {
    ShowCommandError("The key ring cannot be locked: it has no file to be saved in.");
    return;
  }
  // Read-only, nothing is saved: unlocking would read back the other program's file.
  if (ReadOnlyChangesUnsaved()) {
    ShowCommandError("The key ring cannot be locked: it is open read-only, and the changes made in this "
                     "run are in no file. \"Save as...\" keeps them under a name of its own.");
    return;
  }
  if (!PageManager->SaveDocument()) return;  // the user has been told; it stays open
  // Without a record there is nothing to read back: the key cache alone checks the
  // passphrase then.
  g_reload = PageManager->AnyPagePopulated();
  if (g_reload && !FileExists(document.FileName)) return;
  if (!MakePanel()) {
    ShowCommandError("The key ring cannot be locked: its lock window cannot be made.");
    return;
  }
  // A search would keep copies of the texts of the pages that go, and take the keyboard
  // from the passphrase field.
  EndFind();
  RememberViews();
  ClearPasswordFromClipboard();
  PageManager->CloseAllPages();
  document.ForgetPassphrase();
  ShowPanel();
}

}  // namespace

void SetIdleLockTime(std::chrono::milliseconds quiet) {
  g_idleTime = quiet.count() > 0 ? quiet : std::chrono::milliseconds(0);
  if (g_client)
    PmWatchInputIdle(g_client, WM_COMMAND, MPFROMSHORT(ids::Lock), static_cast<ULONG>(g_idleTime.count()));
}

std::chrono::milliseconds IdleLockTime() { return g_idleTime; }

bool IsLocked() { return g_panel != NULLHANDLE; }

bool LockCommand(HWND, USHORT id) {
  if (id != ids::Lock) return false;
  Lock();
  return true;
}

bool LockTimer(HWND client, ULONG timerId) {
  if (timerId != kLockRetryTimer) return false;
  if (WinIsWindowEnabled(MainFrame)) {
    WinStopTimer(WinQueryAnchorBlock(client), client, kLockRetryTimer);
    g_retrying = false;
  }
  // Still covered: the dialog on top now (one opened from another) is asked to close too.
  Lock();
  return true;
}

const char* Unlock(std::string& passphrase) {
  TnXMLDocClass& document = PageManager->Document;
  // The key's derivation takes its time.
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  const bool right = document.TakeBackPassphrase(passphrase);
  SecureWipe(passphrase);
  bool loaded = false;
  // The file, saved at the lock, is what comes back: never an empty key ring.
  if (right && !g_reload) loaded = true;
  if (right && g_reload) {
    try {
      loaded = PageManager->LoadPages(PageCellDef, document.FileName);
    } catch (const std::exception& e) {
      ShowCommandError(e.what());
    }
  }
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  if (!right) return "The passphrase is not right: the key ring stays locked.";
  if (!loaded) {
    document.ForgetPassphrase();
    return "The key ring could not be read back: it stays locked.";
  }
  HidePanel();
  RestoreViews();
  FocusRecords();
  return nullptr;
}

void WatchForLock(HWND client) {
  g_client = client;
  SetIdleLockTime(g_idleTime);
  PmWatchSessionLock(client, WM_COMMAND, MPFROMSHORT(ids::Lock));
}

void StopWatchingForLock() {
  PmStopWatchingSessionLock();
  PmWatchInputIdle(NULLHANDLE, 0, nullptr, 0);
  if (g_client && g_retrying) WinStopTimer(WinQueryAnchorBlock(g_client), g_client, kLockRetryTimer);
  g_retrying = false;
  g_client = NULLHANDLE;
  g_panel = NULLHANDLE;  // goes with the main window
  g_views.clear();
}

}  // namespace tn
