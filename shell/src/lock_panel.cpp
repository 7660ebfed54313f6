// The panel of a locked key ring: Unlock (or Enter) tries the passphrase typed; a wrong
// one is said in the panel, which stays. Escape does not take the panel away.
#include <algorithm>
#include <string>

#include "main_window.h"
#include "resources/command_ids.h"

namespace tn {
namespace {

constexpr USHORT kPassphraseLimit = 4095;
constexpr ULONG kControls[] = {0xFFFF,          ids::LockFileName, ids::LockPassphraseLabel, ids::LockPassphraseField,
                               ids::LockProblem, ids::UnlockButton};

// The panel covers the whole main window; its controls keep the template's layout in
// its middle. The template's size, and where the controls are now moved to from it.
SIZEL g_designed{};
POINTL g_offset{};

void CentreControls(HWND panel, LONG cx, LONG cy) {
  const POINTL offset{std::max<LONG>(0, (cx - g_designed.cx) / 2), std::max<LONG>(0, (cy - g_designed.cy) / 2)};
  for (ULONG id : kControls) {
    const HWND control = WinWindowFromID(panel, id);
    SWP swp{};
    if (!control || !WinQueryWindowPos(control, &swp)) continue;
    WinSetWindowPos(control, NULLHANDLE, swp.x + offset.x - g_offset.x, swp.y + offset.y - g_offset.y, 0, 0,
                    SWP_MOVE);
  }
  g_offset = offset;
}

std::string TakePassphrase(HWND panel) {
  const HWND field = WinWindowFromID(panel, ids::LockPassphraseField);
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(field)) + 1, '\0');
  text.resize(WinQueryWindowText(field, static_cast<LONG>(text.size()), text.data()));
  WinSetWindowText(field, "");
  return text;
}

void TryUnlock(HWND panel) {
  std::string passphrase = TakePassphrase(panel);
  WinSetDlgItemText(panel, ids::LockProblem, "");
  // On success the panel is gone once Unlock returns.
  const char* problem = Unlock(passphrase);
  if (!problem) return;
  WinSetDlgItemText(panel, ids::LockProblem, problem);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(panel, ids::LockPassphraseField));
}

}  // namespace

MRESULT EXPENTRY LockPanelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      SWP swp{};
      WinQueryWindowPos(hwnd, &swp);
      g_designed = {swp.cx, swp.cy};
      g_offset = {0, 0};
      WinSendDlgItemMsg(hwnd, ids::LockPassphraseField, EM_SETTEXTLIMIT, MPFROMSHORT(kPassphraseLimit), nullptr);
      break;
    }
    case WM_SIZE: CentreControls(hwnd, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)); break;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ids::UnlockButton) TryUnlock(hwnd);
      return nullptr;  // DID_CANCEL (Escape) included: the panel stays
    case WM_DESTROY: WinSetDlgItemText(hwnd, ids::LockPassphraseField, ""); break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace tn
