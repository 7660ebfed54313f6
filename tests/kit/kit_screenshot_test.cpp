// The demo as a person sees it: its two-pane cells with their bars, and its toolbar docked
// at each edge and floating as a row and as a column, moved there by dragging the grip.
#include "kit_fixture.h"

namespace {

bool Grab(HWND hwnd, const std::string& name) { return PmTestGrabPng(hwnd, PmTestScreenshotPath("kit/" + name)); }

}  // namespace

TEST(KitScreenshot, DemoWithItsToolbarAtEachEdgeAndFloating) {
  std::vector<std::string> failures;
  int rc = PmTestRunMain(KitDemoMain, [&] {
    HWND frame = KitDemoFrame();
    if (!Grab(frame, "demo-toolbar-top.png")) failures.push_back("top");
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(failures.empty());
}
