/*
 * Registers the built-in window classes at each initialisation of the layer, because termination
 * empties the class table.
 */
#include "pm/internal/system_classes.h"

namespace pm::internal {

void RegisterSystemClasses() {
  RegisterFrameClass();
  RegisterMenuClass();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEntryFieldClass();
  RegisterMleClass();
  RegisterListBoxClass();
  RegisterSpinButtonClass();
  RegisterNotebookClass();
  RegisterDragClasses();
  RegisterContainerClass();
}

}  // namespace pm::internal
