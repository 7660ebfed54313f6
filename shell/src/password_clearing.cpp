// A copied password stays on the clipboard for half a minute. It is taken off only while
// the clipboard still holds it: whatever the user copied since is left alone.
#include <string>

#include "main_window.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr ULONG kPasswordTimer = 0x7E01;
constexpr ULONG kPasswordLifetimeMs = 30000;

std::string g_password;  // what was put on the clipboard; wiped once it is gone
bool g_waiting = false;

}  // namespace

void ForgetPasswordLater(HWND client, const char* password) {
  SecureWipe(g_password);
  g_password = password;
  g_waiting = true;
  WinStartTimer(WinQueryAnchorBlock(client), client, kPasswordTimer, kPasswordLifetimeMs);
}

bool IsPasswordTimer(ULONG timerId) { return timerId == kPasswordTimer; }

void ClearPasswordFromClipboard() {
  if (!g_waiting) return;
  g_waiting = false;
  const HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
  if (WinOpenClipbrd(hab)) {
    const auto* shown = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    if (shown && g_password == shown) WinEmptyClipbrd(hab);
    WinCloseClipbrd(hab);
  }
  SecureWipe(g_password);
  g_password.clear();
}

}  // namespace tn
