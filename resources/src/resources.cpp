#include "resources/resources.h"

namespace tn {

void RegisterResources() {
  RegisterMessageTable();
  RegisterPointers();
  RegisterMainMenu();
  RegisterPopupMenu();
  RegisterToolbar();
  RegisterFrameIcon();
  RegisterPageDialog();
  RegisterPasswordDialog();
  RegisterRecordDialog();
  RegisterAccelTable();
}

}  // namespace tn
