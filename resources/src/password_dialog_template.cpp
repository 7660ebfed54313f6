// Dialog 1200, Password Configuration: asked at start-up, and for a loaded file's passphrase.
#include "dialog_styles.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterPasswordDialog() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = PasswordDialogId;
  t.title = "Password Configuration";
  t.x = 29, t.y = 28, t.cx = 200, t.cy = 110;
  t.items = {
      // What is asked, or why the last answer was not taken; a few lines of it.
      {WC_STATIC, "", ids::PassphraseMessage, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 9, 50,
       182, 56},
      {WC_STATIC, "Password", PassphraseLabel, Label, 9, 36, 46, 11},
      // Typed characters do not show.
      {WC_ENTRYFIELD, "", PassphraseField, Field | ES_UNREADABLE, 56, 36, 135, 11},
      // Only for a key ring that does not exist yet; the dialog hides the row otherwise.
      {WC_STATIC, "Again", ids::PassphraseAgainLabel, Label, 9, 22, 46, 11},
      {WC_ENTRYFIELD, "", ids::PassphraseAgainField, Field | ES_UNREADABLE, 56, 22, 135, 11},
      {WC_BUTTON, "~Use encryption", DID_OK, DefaultPush, 9, 3, 80, 14},
      {WC_BUTTON, "~Don't encrypt", DID_CANCEL, Push, 111, 3, 80, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
