// Tab goes round the fields of a main window; the buttons of its docked toolbars are for
// the mouse and are not visited.
#include "kit_fixture.h"

namespace {

const CellDef kFirst = {
    CELL_CONTROL, WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 1, nullptr, nullptr,
    nullptr,      nullptr,       0};
const CellDef kSecond = {
    CELL_CONTROL, WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 2, nullptr, nullptr,
    nullptr,      nullptr,       0};
const CellDef kHome = {CELL_SIDEBYSIDE | CELL_BAR,
                       nullptr,
                       "Home",
                       FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER,
                       kDemoFrame,
                       &kFirst,
                       &kSecond,
                       nullptr,
                       KitTest::ClientProc,
                       0};
// The list ends at 0. TBID_SEPARATOR is a gap, which leaves three buttons that Tab could stop at.
const ULONG kButtons[] = {301, 302, TBID_SEPARATOR, 303, 0};

}  // namespace

class KitTabTest : public KitTest {};

TEST_F(KitTabTest, TabVisitsTheFieldsAndNoToolbarButton) {
  // Each edge gets its own main window, so no focus or toolbar is left over from the pass before.
  for (const ULONG edge : {ULONG{TB_TOP}, ULONG{TB_LEFT}}) {
    SCOPED_TRACE(edge);
    HWND home = ShowCell(kHome, 100, 100, 400, 300);
    ASSERT_NE(home, 0u);
    ToolbarDef def{edge, 900, kButtons};
    AttachToolbar(home, &def);
    PmTestPumpUntilIdle();
    // With no button in place, the Tab order below would prove nothing.
    ASSERT_NE(FindWindowById(home, 301), 0u);
    HWND first = WinWindowFromID(home, 1), second = WinWindowFromID(home, 2);
    // The click gives the round a known start.
    PmTestClick(first, 5, 5);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), first);
    std::vector<HWND> visited;
    // Four presses go round the two fields twice, which covers the step from the second field back
    // to the first. A button taking the focus would put its own handle in the list.
    for (int i = 0; i < 4; ++i) {
      PmTestPressKey(Qt::Key_Tab);
      visited.push_back(WinQueryFocus(HWND_DESKTOP));
    }
    EXPECT_EQ(visited, (std::vector<HWND>{second, first, second, first}));
    WinDestroyWindow(home);
    PmTestPumpUntilIdle();
  }
}
