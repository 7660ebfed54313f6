// Dialog units: a quarter of the dialog font's average character width across,
// an eighth of its height up.
#pragma once

#include <string>

#include "pm/types.h"

namespace pm::dialogs {

struct DialogUnits {
  LONG cxChar = 8;
  LONG cyChar = 16;
  LONG X(LONG units) const { return (units * cxChar + 2) / 4; }
  LONG Y(LONG units) const { return (units * cyChar + 4) / 8; }
  LONG UnitsX(LONG px) const { return cxChar ? (px * 4 + cxChar / 2) / cxChar : 0; }
  LONG UnitsY(LONG px) const { return cyChar ? (px * 8 + cyChar / 2) / cyChar : 0; }
};

// The default dialog font, as the presentation parameter names it.
inline const char* DefaultDialogFont() { return "9.WarpSans"; }

DialogUnits UnitsOfFont(const std::string& fontNameSize);

}  // namespace pm::dialogs
