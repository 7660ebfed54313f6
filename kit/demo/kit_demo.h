// The layout kit's demo program, callable in-process by its screenshot test.
#pragma once
#include "pm/pm.h"

// Identifiers of the demo's windows.
enum : ULONG {
  kDemoFrame = 100,
  kDemoList = 101,
  kDemoEditor = 102,
  kDemoStatus = 103,
  kDemoToolbar = 200,
  kDemoFirstButton = 301,  // 301..306, with bitmaps and hints of the same numbers
  kDemoExit = 401,
};

// Adds the demo's menu, bitmaps and hint strings to the resources.
void AddKitDemoResources();
// Runs the demo; the main frame is reachable with KitDemoFrame() while it runs.
int KitDemoMain();
HWND KitDemoFrame();
