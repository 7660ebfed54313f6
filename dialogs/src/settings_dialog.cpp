/*
 * Runs the modal settings dialog on a TnSettings that the caller owns. WM_INITDLG puts a
 * heap-allocated state into the window word QWL_USER and fills the controls from the settings;
 * later messages find the state there, and WM_DESTROY frees it. The settings are written only by
 * Accept, on OK. Options chosen in the generator dialog wait in the state until then, so Cancel
 * drops them.
 */
#include "dialogs/settings_dialog.h"

#include <memory>

#include "dialogs/generator_dialog.h"
#include "pm/pm.h"
#include "resources/command_ids.h"
#include "runtime/system.h"

namespace tn {
namespace {

struct SettingsState {
  TnSettings* settings = nullptr;
  GeneratorOptions generator;  // chosen in the Generator dialog, kept until OK
};

SettingsState* StateOf(HWND dlg) { return static_cast<SettingsState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

struct Box {
  ULONG id;
  bool TnSettings::*setting;
};
constexpr Box kBoxes[] = {
    {ids::SetAutoSaveCheck, &TnSettings::AutoSave},
    {ids::SetToolbarTextsCheck, &TnSettings::ToolbarTexts},
    {ids::SetMaskCheck, &TnSettings::MaskPasswords},
};

// Ties a spin button to an int member of TnSettings, so that InitDialog and Accept treat each row
// alike. The range is 0 to most, both included.
struct Spin {
  ULONG id;
  int TnSettings::*setting;
  int most;
};
constexpr Spin kSpins[] = {
    {ids::SetLockSpin, &TnSettings::LockIdleMinutes, TnSettings::MaxLockIdleMinutes},
    {ids::SetClipboardSpin, &TnSettings::ClipboardClearSeconds, TnSettings::MaxClipboardClearSeconds},
};

bool Checked(HWND dlg, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}
void Check(HWND dlg, ULONG id, bool on) { WinSendDlgItemMsg(dlg, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr); }

void ShowGenerator(HWND dlg, const GeneratorOptions& options) {
  WinSetDlgItemText(dlg, ids::SetGeneratorText, DescribeGeneratorOptions(options).c_str());
}

void InitDialog(HWND dlg, TnSettings* settings) {
  auto* s = new SettingsState{settings, settings->Generator};
  WinSetWindowPtr(dlg, QWL_USER, s);
  for (const Spin& spin : kSpins) {
    // The limits, upper then lower, are set before the value, so that the value meets the range it
    // belongs to.
    WinSendDlgItemMsg(dlg, spin.id, SPBM_SETLIMITS, MPFROMLONG(spin.most), MPFROMLONG(0));
    WinSendDlgItemMsg(dlg, spin.id, SPBM_SETCURRENTVALUE, MPFROMLONG(settings->*spin.setting), nullptr);
  }
  for (const Box& box : kBoxes) Check(dlg, box.id, settings->*box.setting);
  // One check box stands for a two-valued enum, not a bool, so it cannot be a row of kBoxes;
  // Accept maps it back.
  Check(dlg, ids::SetIconViewCheck, settings->DefaultView == TnSettings::View::Icon);
  ShowGenerator(dlg, s->generator);
}

void Accept(HWND dlg, SettingsState& s) {
  TnSettings& settings = *s.settings;
  for (const Spin& spin : kSpins) {
    LONG value = settings.*spin.setting;
    // A value typed out of range is not taken; the setting keeps what it had.
    if (WinSendDlgItemMsg(dlg, spin.id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE)) &&
        value >= 0 && value <= spin.most)
      settings.*spin.setting = static_cast<int>(value);
  }
  for (const Box& box : kBoxes) settings.*box.setting = Checked(dlg, box.id);
  settings.DefaultView = Checked(dlg, ids::SetIconViewCheck) ? TnSettings::View::Icon : TnSettings::View::Detail;
  settings.Generator = s.generator;
  WinDismissDlg(dlg, 1);
}

// Works on a copy of the options, so any result but 1 keeps the earlier choice. A new choice goes
// into the state only; Accept moves it to the settings.
void ChooseGenerator(HWND dlg, SettingsState& s) {
  GeneratorBlock block;
  block.Options = s.generator;
  block.ChoosingDefaults = true;
  const bool chosen = RunGeneratorDialog(dlg, block) == 1;
  // Comes before the early return, so that the password is wiped whether or not the options are
  // taken.
  SecureWipe(block.Password);  // only its options are kept
  if (!chosen) return;
  s.generator = block.Options;
  ShowGenerator(dlg, s.generator);
}

}  // namespace

MRESULT EXPENTRY SettingsDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  SettingsState* s = StateOf(hwnd);
  switch (msg) {
    case WM_INITDLG: InitDialog(hwnd, static_cast<TnSettings*>(PVOIDFROMMP(mp2))); return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (!s) break;
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK: Accept(hwnd, *s); return nullptr;
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return nullptr;
        case ids::SetGeneratorButton: ChooseGenerator(hwnd, *s); return nullptr;
      }
      // Other commands stop here, because WinDefDlgProc answers a WM_COMMAND by dismissing the
      // dialog.
      return nullptr;
    case WM_DESTROY:
      delete s;
      // Messages that still arrive after this must find no state rather than the freed one.
      WinSetWindowPtr(hwnd, QWL_USER, nullptr);
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Gives 1 after OK and 0 after Cancel, the values passed to WinDismissDlg. The dialog keeps a
// pointer to settings while it runs.
ULONG RunSettingsDialog(HWND owner, TnSettings& settings) {
  return WinDlgBox(HWND_DESKTOP, owner, SettingsDlgProc, NULLHANDLE, ids::SettingsDialog, &settings);
}

}  // namespace tn
