// Dialog 1300, Record Configuration: one record's icon, texts and expiry date.
#include "dialog_styles.h"
#include "resources/command_ids.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {

// Fills a DLGTEMPLATE in a local variable and hands it over under RecordDialogId. No window is
// made here and no record is read: the entry fields start empty, so a record's values have to be
// put in once the dialog exists.
void RegisterRecordDialog() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = RecordDialogId;
  t.title = "Record Configuration";
  // Positions count up from the lower left corner, so rows listed first have the larger y. The
  // icon group ends at 211 + 48 = 259, which leaves 7 units below the height of 266.
  t.x = 16, t.y = 10, t.cx = 246, t.cy = 266;
  // Each row gives class, text, id, style, x, y, width and height. Captions share id 0 and so
  // cannot be found by id, while the strength word has its own id because its text starts empty.
  // The password field is 120 wide instead of 172 to make room for Generate: 190 + 46 ends at 236,
  // the same edge as 64 + 172.
  t.items = {
      {WC_STATIC, "To change icon, drop icon file on box.", 0, WS_VISIBLE | SS_TEXT | DT_WORDBREAK | DT_TOP,
       10, 228, 159, 14},
      {WC_STATIC, "Icon", IconDropGroup, Group, 178, 211, 60, 48},
      {WC_STATIC, IconBoxText, IconBox, Icon, 200, 226, 55, 40},
      {WC_STATIC, "Description", 0, Label, 10, 196, 50, 9},
      {WC_ENTRYFIELD, "", DescriptionField, Field, 64, 196, 172, 9},
      {WC_STATIC, "User", 0, Label, 10, 176, 50, 9},
      {WC_ENTRYFIELD, "", UserField, Field, 64, 176, 172, 9},
      {WC_STATIC, "Password", 0, Label, 10, 156, 50, 9},
      {WC_ENTRYFIELD, "", PasswordField, Field, 64, 156, 120, 9},
      {WC_BUTTON, "~Generate", ids::RecGenerateButton, Push, 190, 154, 46, 12},
      {"Tn.StrengthBar", "", ids::RecStrengthBar, WS_VISIBLE, 64, 147, 40, 5},
      {WC_STATIC, "", ids::RecStrengthWord, Label, 108, 146, 70, 8},
      {WC_STATIC, "Serial Number", 0, Label, 10, 136, 50, 9},
      {WC_ENTRYFIELD, "", SerialNumberField, Field, 64, 136, 172, 9},
      {WC_STATIC, "URL", 0, Label, 10, 116, 50, 9},
      {WC_ENTRYFIELD, "", UrlField, Field, 64, 116, 172, 9},
      {WC_STATIC, "Memo", 0, Label | DT_TOP, 10, 97, 50, 9},
      // Several lines, kept as they are written.
      {WC_MLE, "", MemoField, WS_VISIBLE | WS_TABSTOP | MLS_BORDER | MLS_WORDWRAP | MLS_VSCROLL, 64, 80, 172, 28},
      {WC_STATIC, "Expires on:", ExpiryGroup, Group, 10, 25, 227, 50},
      {WC_STATIC, "Day", 0, Label, 16, 50, 14, 9},
      {WC_SPINBUTTON, "", DaySpin, Spin, 30, 50, 40, 9},
      {WC_STATIC, "Month", 0, Label, 76, 50, 24, 9},
      {WC_SPINBUTTON, "", MonthSpin, Spin, 100, 50, 40, 9},
      {WC_STATIC, "Year", 0, Label, 148, 50, 22, 9},
      {WC_SPINBUTTON, "", YearSpin, Spin, 170, 50, 40, 9},
      {WC_BUTTON, "No Expiry", NoExpiryCheck, CheckBox, 16, 31, 68, 11},
      {WC_BUTTON, "Today", TodayButton, Push, 90, 30, 40, 12},
      {WC_BUTTON, "+30 days", Plus30Button, Push, 140, 30, 40, 12},
      {WC_BUTTON, "-30 days", Minus30Button, Push, 190, 30, 40, 12},
      // Last in the Tab order, after the fields a person fills.
      {WC_BUTTON, "~Browse...", ids::BrowseIconButton, Push, 10, 210, 50, 14},
      {WC_BUTTON, "OK", DID_OK, DefaultPush, 11, 6, 40, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, Push, 69, 6, 40, 14},
  };
  // The template is not used after this, so its item list can be moved instead of copied.
  PmAddDialogResource(NULLHANDLE, std::move(t));
}

}  // namespace tn
