// File / Settings...: the Settings dialog, its settings written to the user's settings
// file and applied to what is on the screen.
#include <string>

#include "dialogs/settings_dialog.h"
#include "document/file_messages.h"
#include "main_window.h"
#include "resources/command_ids.h"
#include "settings/settings.h"
#include "shell/idle_lock.h"
#include "shell/tnpad.h"
#include "views/page_manager.h"

namespace tn {

// Runs at start-up, before the first blank page is added, and again after the Settings dialog is
// confirmed.
void ApplySettings() {
  const TnSettings& s = TnSettings::Current();
  SetIdleLockTime(std::chrono::minutes(s.LockIdleMinutes));
  // Seconds become milliseconds: 30 gives 30000.
  PmSetClipboardSecretDelay(static_cast<ULONG>(s.ClipboardClearSeconds) * 1000);
  SetAutomaticSaving(s.AutoSave);
  SetNewPagePasswordMode(s.MaskPasswords ? PasswordMasked : PasswordShown);
  SetToolbarTexts(FindWindowById(MainFrame, MainToolbar.id), s.ToolbarTexts);
  // Only the view for new pages is set here; pages already open are not touched.
  if (PageManager)
    PageManager->NewPageView = s.DefaultView == TnSettings::View::Icon ? CV_ICON | CA_DETAILSVIEWTITLES
                                                                      : CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
}

bool SettingsCommand(HWND client, USHORT id) {
  if (id != ids::Settings) return false;
  // A copy is edited, so leaving the dialog without confirming changes nothing, yet the command
  // still counts as handled.
  TnSettings edited = TnSettings::Current();
  if (RunSettingsDialog(client, edited) != 1) return true;
  TnSettings::Current() = edited;
  // Applied before the write, so a failed save leaves the new settings in force for this run.
  ApplySettings();
  if (!SaveSettings(edited)) {
    const std::string text = "The settings could not be written to " + SettingsFileName() +
                             ". They hold until tnpad ends.";
    WinMessageBox(HWND_DESKTOP, MainFrame, text.c_str(), ErrorBoxTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
  }
  return true;
}

}  // namespace tn
