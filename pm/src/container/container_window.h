// The window side of WC_CONTAINER, for the tests' door.
#pragma once

#include "pm/types.h"

namespace pm::cnr {
class Container;
// The container behind a WC_CONTAINER window, or nullptr.
Container* ContainerOf(HWND hwnd);
}  // namespace pm::cnr
