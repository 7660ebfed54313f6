// Which of Qt's platforms the layer asks for before it starts Qt.
#include <cstdlib>
#include <cstring>
#include "state.h"

namespace pm::internal {

namespace {
bool Set(const char* value) { return value && *value; }
}  // namespace

// On Wayland a program cannot place its own top-level windows, and floating toolbars,
// bubbles and a centred frame need that: where an X server is at hand (XWayland), the layer
// runs on it. A platform the user chose stays.
std::string PlatformFor(const std::function<const char*(const char*)>& env) {
  if (Set(env("QT_QPA_PLATFORM"))) return {};
  const char* session = env("XDG_SESSION_TYPE");
  const bool wayland = Set(env("WAYLAND_DISPLAY")) || (session && std::strcmp(session, "wayland") == 0);
  return wayland && Set(env("DISPLAY")) ? "xcb" : "";
}

void ChoosePlatform() {
  std::string platform = PlatformFor([](const char* name) { return std::getenv(name); });
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace pm::internal
