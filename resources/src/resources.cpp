#include "resources/resources.h"

namespace tn {

void RegisterResources() {
  RegisterMessageTable();
  RegisterPointers();
}

}  // namespace tn
