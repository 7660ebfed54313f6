// Dialog 1410: what the main window shows while the key ring is locked, the file's name,
// the passphrase field and Unlock. It has no frame controls: it sits inside the main window.
#include "dialog_styles.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterLockPanel() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = ids::LockPanel;
  t.title = "Locked";
  t.flCreateFlags = FCF_NOBYTEALIGN;
  t.x = 0, t.y = 0, t.cx = 220, t.cy = 78;
  t.items = {
      {WC_STATIC, "The key ring is locked:", 0xFFFF, Label, 9, 61, 202, 11},
      {WC_STATIC, "", ids::LockFileName, Label, 9, 49, 202, 11},
      {WC_STATIC, "~Passphrase", ids::LockPassphraseLabel, Label, 9, 33, 50, 11},
      {WC_ENTRYFIELD, "", ids::LockPassphraseField, Field | ES_UNREADABLE, 62, 33, 149, 11},
      {WC_STATIC, "", ids::LockProblem, Label, 9, 19, 202, 11},
      {WC_BUTTON, "~Unlock", ids::UnlockButton, DefaultPush, 9, 3, 60, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
