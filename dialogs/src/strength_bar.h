#pragma once
// The strength of a password in a dialog: a short bar, filled a quarter for poor up to
// whole for excellent, and the word beside it.
#include <string>

#include "pm/pm.h"

namespace tn {

// The bar's window class, "Tn.StrengthBar", for dialog templates; registered before the
// dialog is loaded.
inline constexpr char StrengthBarClass[] = "Tn.StrengthBar";
void RegisterStrengthBar(HAB hab);

// Shows the strength of password on bar and word (dialog items of dlg); an empty password
// leaves both empty.
void ShowStrength(HWND dlg, ULONG bar, ULONG word, const std::string& password);

}  // namespace tn
