// The platform the layer asks Qt for: X11 on a Wayland desktop that has XWayland, unless
// the user chose one.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "pm/src/core/state.h"

TEST(PmPlatform, AWaylandDesktopWithAnXServerRunsOnX11UnlessTheUserChose) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* desktop;
    Env env;
    std::string platform;
  };
  // The answer is xcb only with a sign of Wayland (either variable), a DISPLAY and no platform
  // chosen by the user. The later rows each lack one of these conditions, and the last has no
  // variables at all.
  const std::vector<Case> cases = {
      {"Wayland session with XWayland", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, "xcb"},
      {"Wayland display with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}}, "xcb"},
      {"an empty choice is none",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}, {"QT_QPA_PLATFORM", ""}},
       "xcb"},
      {"Wayland without an X server",
       {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       ""},
      {"the user's choice",
       {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
       ""},
      {"an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, ""},
      {"no desktop at all", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop);
    // Behaves like getenv: null for a name that is not set, but a pointer to an empty string for
    // one set to nothing. The pointer leads into c.env, which outlives the call.
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(pm::internal::PlatformFor(env), c.platform);
  }
}
