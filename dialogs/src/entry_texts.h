#pragma once
// Entry fields that hand texts back whole, and exactly as they came in when the person
// left them alone: the field shows bytes that are not UTF-8 with a fallback, and reading
// those back would change the text.
#include <string>

#include "pm/pm.h"

namespace tn {

// The whole text of a dialog item.
std::string DlgItemText(HWND dlg, ULONG id);

// Limits the field to 4095 bytes, or to the text's length when it is longer, sets the
// text and returns it as the field shows it.
std::string SetEntryText(HWND dlg, ULONG id, const std::string& text);

// text := the field's text, unless the field still reads as shown when it was set.
void TakeEntryText(HWND dlg, ULONG id, const std::string& shown, std::string& text);

}  // namespace tn
