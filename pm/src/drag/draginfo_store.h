// Drag information built by the layer for a drop from outside, and the string
// handles it hands out. The layer owns every block: a target's DrgFreeDraginfo
// only ends its access; the block goes when the message that carried it returns.
#pragma once

#include <string>
#include <vector>

#include "pm/drag.h"

namespace pm_drag {

// One item per path; each path is split into its folder and its name.
PDRAGINFO CreateDraginfo(const std::vector<std::string>& paths, HWND hwndSource, SHORT xDrop, SHORT yDrop);
void DestroyDraginfo(PDRAGINFO pdinfo);

// The folder of a path ("/" for a file at the root) and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name);

}  // namespace pm_drag
