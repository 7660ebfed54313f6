// The submenu item operations on a frame's menu bar, as a person then finds the menu.
#include <Qt>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/menu_items.h"
#include "pm/testing.h"

namespace {

// Runs the submenu operations against the menu bar of a real frame and checks the outcome through
// the item texts and by choosing items. A choice comes back as WM_COMMAND to the client procedure,
// which appends the identifier to one static list. That list outlives the single test, so SetUp
// empties it after the frame is up. The operations name a submenu first and an item inside it
// second, starting from the menu bar's handle or, for enabling, from the frame.
std::vector<USHORT>& Commands() {
  static std::vector<USHORT> commands;
  return commands;
}

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    Commands().push_back(SHORT1FROMMP(mp1));
    return nullptr;
  }
  return CallPreviousProc(hwnd, msg, mp1, mp2);
}

class MenuItems : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    RegisterKitClasses(hab_);
    // The resource must exist before CreateCell, because the cell asks for a menu with FCF_MENU
    // and the number 7. Submenu 293 lies one level below 290, so finding it from the menu bar
    // needs a search through nested submenus.
    PmAddMenuResource(NULLHANDLE, 7,
                      {{"~File",
                        256,
                        MIS_TEXT | MIS_SUBMENU,
                        0,
                        {{"~Load", 257, MIS_TEXT, 0, {}}, {"~Import", 266, MIS_TEXT, 0, {}}}},
                       {"~Record",
                        290,
                        MIS_TEXT | MIS_SUBMENU,
                        0,
                        {{"~CopyTo", 293, MIS_TEXT | MIS_SUBMENU, 0, {{"blank", 2000, MIS_TEXT, 0, {}}}}}}});
    static const CellDef main = {
        CELL_SIDEBYSIDE, nullptr,    "Menus", FCF_TITLEBAR | FCF_MENU, 7, nullptr, nullptr,
        nullptr,         ClientProc, 0};
    frame_ = CreateCell(0, HWND_DESKTOP, &main);
    ASSERT_NE(frame_, 0u);
    WinSetWindowPos(frame_, 0, 40, 40, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    menu_ = WinWindowFromID(frame_, FID_MENU);
    ASSERT_NE(menu_, 0u);
    Commands().clear();
    PmTestPumpUntilIdle();
  }
  void TearDown() override {
    WinDestroyWindow(frame_);
    PmTestPumpUntilIdle();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    PmClearResources();
  }
  // Looks the submenu up again on each call, so it reads the menu as the last operation left it.
  std::vector<std::string> Texts(USHORT submenu) const {
    return PmTestMenuTexts(FindSubmenu(menu_, submenu));
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND frame_ = 0;
  HWND menu_ = 0;
};

TEST_F(MenuItems, InsertedItemsFollowInCallOrderAndAreChosenByTheirIdentifiers) {
  InsertMenuItem("Mail", 3000, 293, menu_);
  InsertMenuItem("Bank", 3001, 293, menu_);
  InsertMenuItem("Games", 3002, 293, menu_);
  EXPECT_EQ(Texts(293), (std::vector<std::string>{"blank", "Mail", "Bank", "Games"}));
  SetMenuItemText("Money", 3001, 293, menu_);
  EXPECT_EQ(Texts(293), (std::vector<std::string>{"blank", "Mail", "Money", "Games"}));
  ASSERT_TRUE(PmTestChooseMenuItem(frame_, 3001));
  EXPECT_EQ(Commands(), std::vector<USHORT>{3001});
}

TEST_F(MenuItems, DeletingAnIdentifierTwoItemsCarryTakesTheFirstOnly) {
  // Now "blank" and "first" both carry 2000; the first delete takes "blank", the second takes
  // "first" and leaves the submenu empty.
  InsertMenuItem("first", 2000, 293, menu_);
  DeleteMenuItem(2000, 293, menu_);
  EXPECT_EQ(Texts(293), (std::vector<std::string>{"first"}));
  DeleteMenuItem(2000, 293, menu_);
  EXPECT_EQ(Texts(293), (std::vector<std::string>{}));
}

TEST_F(MenuItems, ASubmenuOrItemThatIsNotThereChangesNothing) {
  InsertMenuItem("lost", 3000, 999, menu_);
  SetMenuItemText("lost", 2000, 999, menu_);
  DeleteMenuItem(2000, 999, menu_);
  DeleteMenuItem(4242, 293, menu_);
  SetMenuItemText("lost", 4242, 293, menu_);
  // Item 266 exists, but under 256 and not 999, so it must stay enabled; choosing it at the end of
  // the test proves that.
  EnableMenuItem(frame_, 999, 266, false);
  EXPECT_EQ(Texts(293), (std::vector<std::string>{"blank"}));
  EXPECT_EQ(Texts(256), (std::vector<std::string>{"&Load", "&Import"}));
  // With no menu at all, the insertion only has to return, and the lookup has to give 0.
  InsertMenuItem("none", 1, 293, NULLHANDLE);
  EXPECT_EQ(FindSubmenu(NULLHANDLE, 293), 0u);
  EXPECT_TRUE(PmTestChooseMenuItem(frame_, 266));
}

TEST_F(MenuItems, ADisabledItemCannotBeChosenUntilItIsEnabledAgain) {
  EnableMenuItem(frame_, 256, 266, false);
  EXPECT_FALSE(PmTestChooseMenuItem(frame_, 266));
  PmTestPressKey(Qt::Key_Escape);
  PmTestPressKey(Qt::Key_Escape);
  EXPECT_TRUE(Commands().empty());
  EnableMenuItem(frame_, 256, 266, true);
  ASSERT_TRUE(PmTestChooseMenuItem(frame_, 266));
  EXPECT_EQ(Commands(), std::vector<USHORT>{266});
}

}  // namespace
