// A key ring that has a name is saved a short while after the user's last change, so that
// a crash, a kill or a power cut costs seconds of work rather than the session's. The
// save is the safe one of every save; the backups keep the versions the user asked for.
#include <exception>
#include <string>

#include "document/file_messages.h"
#include "main_window.h"
#include "timer_ids.h"
#include "shell/tnpad.h"
#include "views/page_manager.h"

namespace tn {
namespace {

constexpr ULONG kAutoSaveTimer = AutoSaveTimerId;
constexpr ULONG kQuietMs = 1500;  // after the last change

bool g_enabled = true;
bool g_pending = false;  // a change not saved yet
bool g_toldOfFailure = false;

void ShowFailure(const std::string& why) {
  const std::string text =
      "The key ring could not be saved automatically.\n\n" + why +
      "\n\nIt is tried again at the next change; \"Save...\" tries at once. Until a save "
      "succeeds, this is not said again.";
  WinMessageBox(HWND_DESKTOP, MainFrame, text.c_str(), ErrorBoxTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

}  // namespace

void SetAutomaticSaving(bool on) {
  g_enabled = on;
  if (!on) g_pending = false;
}

bool AutomaticSaving() { return g_enabled; }

void WatchChanges(HWND client) {
  PageManager->Changed = [client] {
    NoteReadOnlyChange();
    if (!g_enabled || PageManager->Document.FileName.empty()) return;
    g_pending = true;
    WinStartTimer(WinQueryAnchorBlock(client), client, kAutoSaveTimer, kQuietMs);
  };
}

void ForgetPendingAutoSave(HWND client) {
  g_pending = false;
  WinStopTimer(WinQueryAnchorBlock(client), client, kAutoSaveTimer);
}

bool IsAutoSaveTimer(ULONG timerId) { return timerId == kAutoSaveTimer; }

void SaveAfterChanges(HWND client) {
  const bool pending = g_pending;
  ForgetPendingAutoSave(client);
  if (!pending || !g_enabled || !PageManager) return;
  bool saved = false;
  std::string told;
  {
    // The boxes of a failed save would come back at every change.
    ErrorBoxCapture capture;
    try {
      saved = PageManager->SaveAutomatically();
    } catch (const std::exception& e) {
      capture.Keep(e.what());
    }
    told = capture.Text();
  }
  if (saved) {
    g_toldOfFailure = false;
    // Another program's version was kept as a backup: worth saying, and said once.
    if (!told.empty())
      WinMessageBox(HWND_DESKTOP, MainFrame, told.c_str(), ErrorBoxTitle, 0,
                    MB_OK | MB_WARNING | MB_MOVEABLE);
    return;
  }
  if (g_toldOfFailure) return;
  g_toldOfFailure = true;
  ShowFailure(told.empty() ? std::string("The file cannot be written.") : told);
}

}  // namespace tn
