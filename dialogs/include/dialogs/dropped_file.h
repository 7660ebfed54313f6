#pragma once
// Files dropped on the page and record dialogs.
#include <string>

#include "pm/drag.h"

namespace tn {

// The full path of the first dragged item: its folder, made absolute, "/" and its name.
// Empty when there is none or when the path would not fit the 260-byte buffers of the
// drop (a cut path could name another file). Tells the source how the drop went and
// frees the drag information.
std::string DroppedFileName(PDRAGINFO dragInfo);

}  // namespace tn
