// Pointers: a freedesktop theme icon where the desktop's theme has one, else the built-in
// image.
#include "resource_defs.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterPointers() {
  // 240: the icon of a record that names no icon file of its own.
  PmAddPointerResource(NULLHANDLE, ids::DefaultRecordIcon,
                       ThemedImage("dialog-password", embedded::record_key));
}

}  // namespace tn
