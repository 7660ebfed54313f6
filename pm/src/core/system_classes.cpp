#include "pm/internal/system_classes.h"

namespace pm::internal {

void RegisterSystemClasses() {
  // [core]
  RegisterFrameClass();
  RegisterMenuClass();
#ifdef TN_PM_WITH_CONTROLS
  // [controls]
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEntryFieldClass();
  RegisterMleClass();
  RegisterListBoxClass();
  RegisterSpinButtonClass();
  RegisterNotebookClass();
  RegisterDragClasses();
#endif
#ifdef TN_PM_WITH_CONTAINER
  // [container]
  RegisterContainerClass();
#endif
}

}  // namespace pm::internal
