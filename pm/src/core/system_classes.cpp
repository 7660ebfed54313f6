#include "pm/internal/system_classes.h"

namespace pm::internal {

void RegisterSystemClasses() {
  // [core]
  RegisterFrameClass();
  RegisterMenuClass();
  // [controls]
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEntryFieldClass();
  RegisterMleClass();
  RegisterListBoxClass();
  RegisterSpinButtonClass();
  RegisterNotebookClass();
  RegisterDragClasses();
  // [container]
  RegisterContainerClass();
}

}  // namespace pm::internal
