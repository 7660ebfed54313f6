// Dialog 1400, Change Passphrase: the current passphrase, the new one twice, and a line
// that says why OK was refused. "Encrypt..." uses it without the first row.
#include "dialog_styles.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterPassphraseChangeDialog() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = ids::PassphraseChangeDialog;
  t.title = "Change Passphrase";
  t.x = 29, t.y = 28, t.cx = 206, t.cy = 80;
  t.items = {
      {WC_STATIC, "~Current passphrase", ids::CurrentPassphraseLabel, Label, 9, 63, 86, 11},
      {WC_ENTRYFIELD, "", ids::CurrentPassphraseField, Field | ES_UNREADABLE, 98, 63, 98, 11},
      {WC_STATIC, "~New passphrase", ids::NewPassphraseLabel, Label, 9, 49, 86, 11},
      {WC_ENTRYFIELD, "", ids::NewPassphraseField, Field | ES_UNREADABLE, 98, 49, 98, 11},
      {WC_STATIC, "~Repeat new passphrase", ids::RepeatPassphraseLabel, Label, 9, 35, 86, 11},
      {WC_ENTRYFIELD, "", ids::RepeatPassphraseField, Field | ES_UNREADABLE, 98, 35, 98, 11},
      {WC_STATIC, "", ids::PassphraseChangeProblem, Label, 9, 21, 188, 11},
      {WC_BUTTON, "~OK", DID_OK, DefaultPush, 9, 3, 60, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, Push, 76, 3, 60, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
