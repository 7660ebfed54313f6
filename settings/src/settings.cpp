/*
 * Carries the settings between a TnSettings and a profile file, grouped by application. Loading
 * begins with the struct's defaults and hands each one to its read as the fallback, so a missing
 * key leaves it as it was. Numbers are brought into range on the way in, while saving writes the
 * fields as they stand. Both directions spell the key names out separately: a key renamed in one
 * must be renamed in the other, or the setting falls back to its default at the next load.
 */
#include "settings/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pm/profile.h"

namespace tn {
namespace {

// The profile's applications and keys.
constexpr const char* kLock = "Lock";
constexpr const char* kClipboard = "Clipboard";
constexpr const char* kSaving = "Saving";
constexpr const char* kToolbar = "Toolbar";
constexpr const char* kView = "View";
constexpr const char* kGenerator = "Generator";

// The range applies to whatever the profile holds: with 0 to 1440, a stored 5000 becomes 1440 and
// -3 becomes 0.
int ReadInt(HINI ini, const char* app, const char* key, int fallback, int lowest, int highest) {
  return std::clamp(static_cast<int>(PrfQueryProfileInt(ini, app, key, fallback)), lowest, highest);
}

// The match is exact: "TRUE", "1" or a text too long for the buffer gives the fallback.
bool ReadBool(HINI ini, const char* app, const char* key, bool fallback) {
  char text[16];
  PrfQueryProfileString(ini, app, key, fallback ? "true" : "false", text, sizeof text);
  if (std::strcmp(text, "true") == 0) return true;
  if (std::strcmp(text, "false") == 0) return false;
  return fallback;
}

void WriteInt(HINI ini, const char* app, const char* key, int value) {
  PrfWriteProfileString(ini, app, key, std::to_string(value).c_str());
}

void WriteBool(HINI ini, const char* app, const char* key, bool value) {
  PrfWriteProfileString(ini, app, key, value ? "true" : "false");
}

}  // namespace

// Built with the defaults at the first call; every caller gets a reference to the same object, so
// a change shows everywhere.
TnSettings& TnSettings::Current() {
  static TnSettings settings;
  return settings;
}

std::string SettingsFileName() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // An empty XDG_CONFIG_HOME fails this test too. With HOME=/home/u the result is then
  // /home/u/.config/tnpad/tnpad.conf.
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.config";
  }
  return folder + "/tnpad/tnpad.conf";
}

TnSettings LoadSettings(const std::string& fileName) {
  TnSettings s;
  const HINI ini = PrfOpenProfile(NULLHANDLE, fileName.c_str());
  // No profile means plain defaults, and no handle that would need closing.
  if (!ini) return s;
  s.LockIdleMinutes = ReadInt(ini, kLock, "IdleMinutes", s.LockIdleMinutes, 0, TnSettings::MaxLockIdleMinutes);
  s.ClipboardClearSeconds =
      ReadInt(ini, kClipboard, "ClearSeconds", s.ClipboardClearSeconds, 0, TnSettings::MaxClipboardClearSeconds);
  s.AutoSave = ReadBool(ini, kSaving, "Automatic", s.AutoSave);
  s.ToolbarTexts = ReadBool(ini, kToolbar, "TextsUnderIcons", s.ToolbarTexts);
  char view[16];
  PrfQueryProfileString(ini, kView, "Default", "detail", view, sizeof view);
  // Every word other than "icon" means the detail view.
  s.DefaultView = std::strcmp(view, "icon") == 0 ? TnSettings::View::Icon : TnSettings::View::Detail;
  s.MaskPasswords = ReadBool(ini, kView, "MaskPasswords", s.MaskPasswords);

  GeneratorOptions& g = s.Generator;
  g.length = ReadInt(ini, kGenerator, "Length", g.length, GeneratorOptions::MinLength, GeneratorOptions::MaxLength);
  g.lower = ReadBool(ini, kGenerator, "Lower", g.lower);
  g.upper = ReadBool(ini, kGenerator, "Upper", g.upper);
  g.digits = ReadBool(ini, kGenerator, "Digits", g.digits);
  g.symbols = ReadBool(ini, kGenerator, "Symbols", g.symbols);
  g.avoidLookAlikes = ReadBool(ini, kGenerator, "AvoidLookAlikes", g.avoidLookAlikes);
  g.passphrase = ReadBool(ini, kGenerator, "Passphrase", g.passphrase);
  g.words = ReadInt(ini, kGenerator, "Words", g.words, GeneratorOptions::MinWords, GeneratorOptions::MaxWords);
  // Comes after the last generator key, since the reads above check each value alone and this sees
  // them together.
  g = Normalized(g);
  PrfCloseProfile(ini);
  return s;
}

bool SaveSettings(const TnSettings& s, const std::string& fileName) {
  const HINI ini = PrfOpenProfile(NULLHANDLE, fileName.c_str());
  if (!ini) return false;
  WriteInt(ini, kLock, "IdleMinutes", s.LockIdleMinutes);
  WriteInt(ini, kClipboard, "ClearSeconds", s.ClipboardClearSeconds);
  WriteBool(ini, kSaving, "Automatic", s.AutoSave);
  WriteBool(ini, kToolbar, "TextsUnderIcons", s.ToolbarTexts);
  PrfWriteProfileString(ini, kView, "Default", s.DefaultView == TnSettings::View::Icon ? "icon" : "detail");
  WriteBool(ini, kView, "MaskPasswords", s.MaskPasswords);
  const GeneratorOptions& g = s.Generator;
  WriteInt(ini, kGenerator, "Length", g.length);
  WriteBool(ini, kGenerator, "Lower", g.lower);
  WriteBool(ini, kGenerator, "Upper", g.upper);
  WriteBool(ini, kGenerator, "Digits", g.digits);
  WriteBool(ini, kGenerator, "Symbols", g.symbols);
  WriteBool(ini, kGenerator, "AvoidLookAlikes", g.avoidLookAlikes);
  WriteBool(ini, kGenerator, "Passphrase", g.passphrase);
  WriteInt(ini, kGenerator, "Words", g.words);
  // The close has its own result, and a failed one makes the whole save count as failed.
  return PrfCloseProfile(ini) == TRUE;
}

}  // namespace tn
