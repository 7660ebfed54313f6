// Dialog 1100, Page Configuration, with the bitmaps of its column-order buttons (1105 up,
// 1106 display, 1107 down) and the default program icon its program box shows (242).
// Images: a theme icon where the desktop's theme has one, else the built-in image.
#include "dialog_styles.h"
#include "resource_defs.h"
#include "resources/command_ids.h"
#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {

void RegisterPageDialog() {
  using namespace dialog_styles;
  DLGTEMPLATE t;
  t.id = PageDialogId;
  t.title = "Page Configuration";
  t.x = 8, t.y = 8, t.cx = 181, t.cy = 200;
  t.items = {
      {WC_STATIC, "~Page Name", 0, Label | DT_MNEMONIC, 4, 182, 60, 10},
      {WC_ENTRYFIELD, "", PageNameField, Field, 78, 182, 94, 10},
      {WC_STATIC, "Application", 0, Label, 4, 164, 60, 9},
      {WC_STATIC, "Drop .exe file here", ProgramDropGroup, Group, 80, 140, 92, 35},
      {WC_STATIC, IconBoxText, ProgramBox, Icon, 103, 144, 46, 32},
      {WC_STATIC, "Page Info", 0, Label, 4, 125, 60, 10},
      {WC_ENTRYFIELD, "", PageInfoField, Field, 78, 125, 94, 10},
      {WC_LISTBOX, "", ColumnList, WS_VISIBLE | WS_TABSTOP | LS_OWNERDRAW, 37, 42, 123, 65},
      {WC_BUTTON, "#1105", ColumnUpButton, BitmapPush, 48, 25, 16, 16},
      {WC_BUTTON, "#1106", ColumnDisplayButton, BitmapPush, 88, 25, 16, 16},
      {WC_BUTTON, "#1107", ColumnDownButton, BitmapPush, 128, 25, 16, 16},
      {WC_STATIC, "Column Order", ColumnOrderGroup, Group, 24, 20, 148, 98},
      // Last in the Tab order, after the fields a person fills.
      {WC_BUTTON, "~Browse...", ids::BrowseProgramButton, Push, 4, 143, 60, 14},
      {WC_BUTTON, "~OK", DID_OK, DefaultPush, 44, 3, 40, 14},
      {WC_BUTTON, "~Cancel", DID_CANCEL, Push, 100, 3, 40, 14},
  };
  PmAddDialogResource(NULLHANDLE, std::move(t));

  PmAddBitmapResource(NULLHANDLE, ColumnUpButton, ThemedImage("go-up", embedded::column_up, 32));
  PmAddBitmapResource(NULLHANDLE, ColumnDisplayButton, ThemedImage("window-close", embedded::column_display, 32));
  PmAddBitmapResource(NULLHANDLE, ColumnDownButton, ThemedImage("go-down", embedded::column_down, 32));
  PmAddPointerResource(NULLHANDLE, DefaultProgramIconId,
                       ThemedImage("application-x-executable", embedded::program_default, 32));
}

}  // namespace tn
