// The window layout kit: cells, toolbars and bubble help.
#pragma once
#include "kit/cells.h"
#include "kit/toolbar.h"
