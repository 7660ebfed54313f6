/*
 * Registers the program's resources through one call that runs each group's own function; a new
 * group needs its call added here.
 */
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
  RegisterPassphraseChangeDialog();
  RegisterToolbarTexts();
  RegisterGeneratorDialog();
  RegisterSettingsDialog();
  RegisterLockPanel();
  RegisterAccelTable();
}

}  // namespace tn
