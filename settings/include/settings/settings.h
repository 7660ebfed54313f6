#pragma once
// The user's settings of tnpad, kept in $XDG_CONFIG_HOME/tnpad/tnpad.conf (never in a key
// ring): read once at start-up, written when the Settings dialog is left with OK.
#include <string>

#include "generator/password_generator.h"

namespace tn {

struct TnSettings {
  enum class View { Detail, Icon };
  static constexpr int MaxLockIdleMinutes = 1440, MaxClipboardClearSeconds = 3600;

  int LockIdleMinutes = 5;         // the key ring locks after this long untouched; 0: never
  int ClipboardClearSeconds = 30;  // a copied password leaves the clipboard; 0: never
  bool AutoSave = true;            // saved on exit and on the way out without asking
  bool ToolbarTexts = false;       // the toolbar's buttons show a text under the icon
  View DefaultView = View::Detail;
  bool MaskPasswords = true;       // passwords start as "--------"
  GeneratorOptions Generator;

  bool operator==(const TnSettings&) const = default;

  // The settings of this run; LoadSettings at start-up fills them.
  static TnSettings& Current();
};

// $XDG_CONFIG_HOME/tnpad/tnpad.conf, with ~/.config for a missing or relative
// XDG_CONFIG_HOME.
std::string SettingsFileName();

// The file's settings; a value that is missing, no number or out of range keeps its
// default (numbers are brought into range).
TnSettings LoadSettings(const std::string& fileName = SettingsFileName());
// False when the file could not be written.
bool SaveSettings(const TnSettings& settings, const std::string& fileName = SettingsFileName());

}  // namespace tn
