#include "resources/resources.h"

namespace tn {

void RegisterResources() {
  RegisterMessageTable();
  RegisterPointers();
  RegisterMainMenu();
  RegisterToolbar();
  RegisterFrameIcon();
  RegisterPageDialog();
  RegisterPasswordDialog();
  RegisterRecordDialog();
}

}  // namespace tn
