// Until the window layer offers message boxes and the message table, the load and save
// flow reports to standard error. Built only where tn_pm is not.
#include <cstdio>

#include "document/file_messages.h"
#include "error_box.h"

namespace tn {

std::string MessageTableText(std::uint32_t) { return {}; }

void ShowErrorBox(const std::string& text) { std::fprintf(stderr, "%s: %s\n", ErrorBoxTitle, text.c_str()); }

void ShowErrorMessage(std::uint32_t id) { ShowErrorBox("message " + std::to_string(id)); }

}  // namespace tn
