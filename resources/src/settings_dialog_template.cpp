// Dialog 1520, Settings: the user's settings of tnpad.
#include "dialog_styles.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

// Builds the template only: the spin buttons get no range or value here and the check boxes no
// state, so these must be set on the created dialog.
void RegisterSettingsDialog() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = ids::SettingsDialog;
  t.title = "Settings";
  t.x = 20, t.y = 20, t.cx = 240, t.cy = 178;
  // Check boxes sit 14 units apart and are 11 high, leaving gaps of 3. The spin buttons end at 186
  // + 44 = 230, level with the check boxes at 10 + 220. A further check box needs the rows above
  // moved up and the height of 178 raised, as the lowest, at 80, is just above the group's top at
  // 28 + 46 = 74.
  t.items = {
      {WC_STATIC, "Lock the key ring after (minutes, 0: never)", 0, Label, 10, 158, 170, 9},
      {WC_SPINBUTTON, "", ids::SetLockSpin, Spin, 186, 158, 44, 9},
      {WC_STATIC, "Clear a copied password after (seconds, 0: never)", 0, Label, 10, 142, 170, 9},
      {WC_SPINBUTTON, "", ids::SetClipboardSpin, Spin, 186, 142, 44, 9},
      {WC_BUTTON, "~Save automatically", ids::SetAutoSaveCheck, CheckBox, 10, 122, 220, 11},
      {WC_BUTTON, "~Texts under the toolbar's icons", ids::SetToolbarTextsCheck, CheckBox, 10, 108, 220, 11},
      {WC_BUTTON, "~Mask passwords at start", ids::SetMaskCheck, CheckBox, 10, 94, 220, 11},
      {WC_BUTTON, "Show pages in the ~icon view at first", ids::SetIconViewCheck, CheckBox, 10, 80, 220, 11},
      {WC_STATIC, "New passwords", 0, Group, 6, 28, 228, 46},
      {WC_STATIC, "", ids::SetGeneratorText, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 12, 48, 216, 12},
      {WC_BUTTON, "~Generator...", ids::SetGeneratorButton, Push, 12, 32, 60, 12},
      {WC_BUTTON, "OK", DID_OK, DefaultPush, 10, 6, 40, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, Push, 58, 6, 40, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
