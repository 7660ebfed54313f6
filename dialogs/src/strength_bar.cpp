/*
 * Paints a strength bar and feeds it. ShowStrength puts a small number into the bar's window word
 * and invalidates the window; StrengthBarProc reads the number back at the next WM_PAINT, so the
 * bar never holds the password.
 */
#include "strength_bar.h"

#include "generator/strength.h"

namespace tn {
namespace {

constexpr LONG kColours[] = {CLR_RED, CLR_YELLOW, CLR_DARKGREEN, CLR_GREEN};

// Window word QWL_USER: 0 for nothing shown, else the level plus one.
MRESULT EXPENTRY StrengthBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL all{};
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, CLR_PALEGRAY);
      const auto shown = reinterpret_cast<std::uintptr_t>(WinQueryWindowPtr(hwnd, QWL_USER));
      // A stored 2 in a bar 200 wide fills 200 * 2 / 4 = 100 in kColours[1]; a value outside 1 to
      // 4 leaves the bar gray.
      if (shown > 0 && shown <= 4) {
        RECTL filled = all;
        filled.xRight = all.xLeft + (all.xRight - all.xLeft) * static_cast<LONG>(shown) / 4;
        WinFillRect(hps, &filled, kColours[shown - 1]);
      }
      WinEndPaint(hps);
      return nullptr;
    }
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// The 8 window bytes hold the pointer-sized word at QWL_USER; CS_SIZEREDRAW repaints the whole bar
// on resizing, as the fill depends on its width.
void RegisterStrengthBar(HAB hab) { WinRegisterClass(hab, StrengthBarClass, StrengthBarProc, CS_SIZEREDRAW, 8); }

void ShowStrength(HWND dlg, ULONG bar, ULONG word, const std::string& password) {
  const HWND barWindow = WinWindowFromID(dlg, bar);
  if (password.empty()) {
    WinSetWindowPtr(barWindow, QWL_USER, nullptr);
    WinSetDlgItemText(dlg, word, "");
  } else {
    const StrengthLevel level = StrengthLevelOf(EstimatedStrengthBits(password));
    WinSetWindowPtr(barWindow, QWL_USER, reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(level) + 1));
    WinSetDlgItemText(dlg, word, StrengthWord(level));
  }
  WinInvalidateRect(barWindow, nullptr, FALSE);
}

}  // namespace tn
