#pragma once
// The "Browse..." buttons beside the drop boxes: an existing file chosen in the file
// dialog instead of dropped.
#include <string>

#include "pm/types.h"

namespace tn {

// Runs the file dialog over owner with title, in the folder of current when it names one,
// showing the files that match mask ("*" for all). True when a file was chosen; name is
// then its full path.
bool BrowseForFile(HWND owner, const char* title, const std::string& current, const char* mask,
                   std::string& name);

}  // namespace tn
