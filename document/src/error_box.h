#pragma once
// The window layer's part in loading and saving, kept in this one place.
#include <cstdint>
#include <string>

namespace tn {

// The text of an entry of the program's message table; empty when there is none.
std::string MessageTableText(std::uint32_t id);
// The error message box: on the desktop, no owner, titled "Error Message", style 0x46.
// The answer is not used.
void ShowErrorBox(const std::string& text);
// The message table entry in the error message box.
void ShowErrorMessage(std::uint32_t id);
// A message box that tells something and asks nothing: on the desktop, titled "tnpad",
// one OK button.
void ShowNoticeBox(const std::string& text);

}  // namespace tn
