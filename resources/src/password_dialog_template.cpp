// Dialog 1200, Password Configuration: asked once at start-up.
#include "dialog_styles.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {

void RegisterPasswordDialog() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = 1200;
  t.title = "Password Configuration";
  t.x = 29, t.y = 28, t.cx = 167, t.cy = 48;
  t.items = {
      {WC_STATIC, "Password", 1201, Label, 9, 31, 46, 11},
      // Typed characters do not show.
      {WC_ENTRYFIELD, "", 1202, Field | ES_UNREADABLE, 56, 31, 98, 11},
      {WC_BUTTON, "~Use encryption", DID_OK, DefaultPush, 9, 3, 70, 14},
      {WC_BUTTON, "~Don't encrypt", DID_CANCEL, Push, 90, 3, 70, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
