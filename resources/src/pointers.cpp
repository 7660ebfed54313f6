// Pointers: a freedesktop theme icon where the desktop's theme has one, else the built-in
// image.
#include "embedded_images.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {
namespace {

PmImageDef Image(const char* themeIcon, const EmbeddedImage& fallback) {
  PmImageDef image;
  image.themeIcon = themeIcon;
  image.data.assign(fallback.data, fallback.data + fallback.size);
  return image;
}

}  // namespace

void RegisterPointers() {
  // 240: the icon of a record that names no icon file of its own.
  PmAddPointerResource(NULLHANDLE, 240, Image("dialog-password", embedded::record_key));
}

}  // namespace tn
