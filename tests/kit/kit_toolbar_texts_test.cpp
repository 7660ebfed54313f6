// Texts under a toolbar's buttons: made with the toolbar or switched on and off later, the
// buttons, the toolbar and the cell's panes take the room they need, and back.
#include "kit_fixture.h"

namespace {

// The pane has id 1, by which the first test finds it again to measure how much height the toolbar
// takes from it.
const CellDef kPane = {CELL_CONTROL, "Kit.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kHome = {CELL_STACKED, nullptr, "Home", FCF_TITLEBAR | FCF_SIZEBORDER, kDemoFrame, &kPane,
                       nullptr, nullptr, KitTest::ClientProc, 0};
// The list ends at the 0; the separator puts 303 in a group after 301 and 302.
const ULONG kButtons[] = {301, 302, TBID_SEPARATOR, 303, 0};

class KitToolbarTextsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Each text is stored under TBSTR_TEXT plus the button's id, before any toolbar exists, so
    // that one made with TB_TEXTS can find them.
    for (ULONG id : {301, 302, 303}) PmAddStringResource(NULLHANDLE, TBSTR_TEXT + id, ("Button " + std::to_string(id)).c_str());
    home_ = ShowCell(kHome, 100, 100, 500, 300);
    ASSERT_NE(home_, 0u);
  }
  HWND Attach(ULONG flags) {
    ToolbarDef def{flags, 900, kButtons};
    AttachToolbar(home_, &def);
    PmTestPumpUntilIdle();
    return FindWindowById(home_, 900);
  }
  HWND Button(ULONG id) const { return FindWindowById(home_, id); }
  HWND home_ = 0;
};

TEST_F(KitToolbarTextsTest, TextsTakeRoomAndGiveItBack) {
  HWND toolbar = Attach(TB_TOP);
  // Taken before the switch as the baseline for both directions; in a box, [2] is the width and
  // [3] the height.
  const std::vector<LONG> plainButton = Box(Button(301)), plainBar = Box(toolbar);
  const std::vector<LONG> plainPane = Box(FindWindowById(home_, 1));
  char text[64] = "";
  WinQueryWindowText(Button(301), sizeof text, text);
  EXPECT_STREQ(text, "#301");

  SetToolbarTexts(toolbar, true);
  PmTestPumpUntilIdle();
  WinQueryWindowText(Button(301), sizeof text, text);
  // The text follows the picture's "#301" after a tab, so the picture stays.
  EXPECT_STREQ(text, "#301\tButton 301");
  const SWP button = Pos(Button(301));
  EXPECT_GT(button.cy, plainButton[3]);
  EXPECT_GT(button.cx, plainButton[2]);  // "Button 301" is wider than the picture
  // Growth passes on one to one: buttons 15 taller make the bar 15 taller and the pane 15 lower.
  EXPECT_EQ(Pos(toolbar).cy - plainBar[3], button.cy - plainButton[3]);
  EXPECT_EQ(Pos(FindWindowById(home_, 1)).cy, plainPane[3] - (button.cy - plainButton[3]));
  EXPECT_TRUE(PmTestGrabPng(home_, PmTestScreenshotPath("kit_toolbar_texts.png")));
  PmTestPressButton(Button(302));
  PmTestPumpUntilIdle();
  EXPECT_EQ(Commands(), std::vector<USHORT>{302});

  SetToolbarTexts(toolbar, false);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Box(Button(301)), plainButton);
  EXPECT_EQ(Box(toolbar), plainBar);
  EXPECT_EQ(Box(FindWindowById(home_, 1)), plainPane);
}

TEST_F(KitToolbarTextsTest, MadeWithTextsAsIfSwitchedOnLater) {
  HWND toolbar = Attach(TB_TOP | TB_TEXTS);
  const std::vector<LONG> made = Box(Button(303));
  SetToolbarTexts(toolbar, false);
  // Nothing is pumped between off and on, so both switches settle together and must still end at
  // the box the toolbar was made with.
  SetToolbarTexts(toolbar, true);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Box(Button(303)), made);
}

}  // namespace
