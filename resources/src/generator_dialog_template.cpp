// Dialog 1500, Generator: a new password or passphrase, its options and its strength.
#include "dialog_styles.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterGeneratorDialog() {
  using namespace dialog_styles;
  constexpr ULONG Result = WS_VISIBLE | WS_TABSTOP | MLS_BORDER | MLS_WORDWRAP | MLS_READONLY;
  DLGTEMPLATE t;
  t.id = ids::GeneratorDialog;
  t.title = "Generator";
  t.x = 20, t.y = 20, t.cx = 230, t.cy = 196;
  t.items = {
      {WC_STATIC, "Characters", 0, Group, 8, 120, 214, 70},
      {WC_STATIC, "Length (8 to 128)", 0, Label, 16, 170, 80, 9},
      {WC_SPINBUTTON, "", ids::GenLengthSpin, Spin, 100, 170, 40, 9},
      {WC_BUTTON, "~Lower case (a-z)", ids::GenLowerCheck, CheckBox, 16, 154, 96, 11},
      {WC_BUTTON, "~Upper case (A-Z)", ids::GenUpperCheck, CheckBox, 116, 154, 100, 11},
      {WC_BUTTON, "~Digits (0-9)", ids::GenDigitsCheck, CheckBox, 16, 140, 96, 11},
      {WC_BUTTON, "~Symbols (!#$%...)", ids::GenSymbolsCheck, CheckBox, 116, 140, 100, 11},
      {WC_BUTTON, "~Avoid look-alike characters (0 O 1 l I)", ids::GenAvoidCheck, CheckBox, 16, 125, 200, 11},
      {WC_STATIC, "Passphrase", 0, Group, 8, 78, 214, 36},
      {WC_BUTTON, "~Words instead of characters", ids::GenPassphraseCheck, CheckBox, 16, 95, 200, 11},
      {WC_STATIC, "Words (4 to 12)", 0, Label, 16, 83, 80, 9},
      {WC_SPINBUTTON, "", ids::GenWordsSpin, Spin, 100, 83, 40, 9},
      {WC_MLE, "", ids::GenResult, Result, 8, 36, 214, 36},
      {WC_STATIC, "", ids::GenStrengthText, Label, 8, 24, 214, 9},
      {WC_BUTTON, "Use", DID_OK, DefaultPush, 8, 6, 50, 14},
      {WC_BUTTON, "~Generate again", ids::GenAgainButton, Push, 66, 6, 70, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, Push, 144, 6, 50, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
