// Pointer 255: the main frame's icon, the program's own icon as installed for the desktop
// ("tnpad" in the icon theme), else the built-in image of it.
#include "embedded_images.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {

void RegisterFrameIcon() {
  PmImageDef image;
  image.themeIcon = "tnpad";
  image.data.assign(embedded::tnpad_48.data, embedded::tnpad_48.data + embedded::tnpad_48.size);
  PmAddPointerResource(NULLHANDLE, 255, std::move(image));
}

}  // namespace tn
