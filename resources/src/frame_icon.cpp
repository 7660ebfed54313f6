// Pointer 255: the main frame's icon, the program's own icon as installed for the desktop
// ("tnpad" in the icon theme), else the built-in image of it.
#include "resource_defs.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterFrameIcon() {
  PmAddPointerResource(NULLHANDLE, ids::FrameIcon, ThemedImage("tnpad", embedded::tnpad_48));
}

}  // namespace tn
