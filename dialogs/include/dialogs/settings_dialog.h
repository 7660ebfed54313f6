#pragma once
// The Settings dialog (template 1520): the user's settings, edited in a TnSettings.
#include "pm/types.h"
#include "settings/settings.h"

namespace tn {

// 1 after OK with the settings as the dialog left them; 0 after Cancel or closing, with
// the settings as they were (the generator's defaults too).
ULONG RunSettingsDialog(HWND owner, TnSettings& settings);
MRESULT EXPENTRY SettingsDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
