// Pointer 255: the main frame's icon, the program's own icon as installed for the desktop
// ("tnpad" in the icon theme), else the built-in image of it.
#include "resource_defs.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {

void RegisterFrameIcon() { PmAddPointerResource(NULLHANDLE, 255, ThemedImage("tnpad", embedded::tnpad_48)); }

}  // namespace tn
