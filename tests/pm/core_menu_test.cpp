// Menus from resources: the menu bar and pop-up menus, item messages, choosing with the mouse.
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include "core_fixture.h"

namespace {

// Builds one entry of a menu tree. Calls nest, so a whole menu can be written as a single
// expression; the submenu is taken by value and moved in.
PmMenuItemDef Item(const char* text, USHORT id, std::vector<PmMenuItemDef> sub = {}) {
  PmMenuItemDef d;
  d.text = text;
  d.id = id;
  d.submenu = std::move(sub);
  return d;
}

// Reduces WM_COMMAND messages to their item identifiers, in order, and checks on the way that each
// was posted and names a menu as its source.
std::vector<USHORT> Commands(const std::vector<PmTestMsg>& msgs) {
  std::vector<USHORT> ids;
  for (const PmTestMsg& m : msgs) {
    EXPECT_TRUE(m.posted);
    EXPECT_EQ(SHORT1FROMMP(m.mp2), CMDSRC_MENU);
    ids.push_back(SHORT1FROMMP(m.mp1));
  }
  return ids;
}

// Searches submenus too. The structure starts zeroed, so an item that is not found gives a
// hwndSubMenu of 0, which callers can test.
MENUITEM QueryItem(HWND menu, USHORT id) {
  MENUITEM mi{};
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&mi));
  return mi;
}

}  // namespace

// Each test starts with a frame whose menu bar was built from resource 255, plus a separate menu
// resource, 400, for the pop-up test. Item 2000 lies two levels down, under 293, so that nested
// lookup and choosing are exercised.
class PmMenuTest : public PmCoreTest {
 protected:
  void SetUp() override {
    PmCoreTest::SetUp();
    // The resources must exist before the frame is created, because FCF_MENU loads the menu by the
    // identifier passed there, 255.
    PmAddMenuResource(
        0, 255,
        {Item("~File", 256,
              {Item("~Load...", 257), Item("~Import", 266), Item("~CopyTo", 293, {Item("blank", 2000)})}),
         Item("~View", 270, {Item("~Icon", 271), Item("~Detail", 272)})});
    PmAddMenuResource(0, 400, {Item("Copy ~Password", 436), Item("Copy ~User", 437)});
    ULONG flags = FCF_TITLEBAR | FCF_MENU;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Test.Logger", "", 0, 0, 255, &client_);
    WinSetWindowPos(frame_, 0, 50, 50, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    menu_ = WinWindowFromID(frame_, FID_MENU);
    PmTestPumpUntilIdle();
  }
  void TearDown() override {
    // The base teardown comes first and the resources are cleared after it, the reverse of SetUp.
    PmCoreTest::TearDown();
    PmClearResources();
  }
  HWND frame_ = 0, client_ = 0, menu_ = 0;
};

TEST_F(PmMenuTest, ChoosingWithTheMouseDeliversWmCommandToTheClient) {
  ASSERT_NE(menu_, 0u);
  PmTestSpy spy({client_, frame_});
  EXPECT_TRUE(PmTestChooseMenuItem(frame_, 272));
  EXPECT_TRUE(PmTestChooseMenuItem(frame_, 2000));  // two levels down
  auto msgs = spy.Take({WM_COMMAND});
  // Each choice reaches the frame posted, and the frame hands it to its client.
  std::vector<PmTestMsg> atClient;
  // Both windows are watched and both see each command, so the frame's copies are dropped before
  // counting.
  for (const PmTestMsg& m : msgs)
    if (m.hwnd == client_) atClient.push_back(m);
  ASSERT_EQ(atClient.size(), 2u);
  EXPECT_EQ(SHORT1FROMMP(atClient[0].mp1), 272);
  EXPECT_EQ(SHORT1FROMMP(atClient[1].mp1), 2000);
  // The resource's tilde is shown as Qt's ampersand.
  EXPECT_EQ(PmTestMenuTexts(menu_), (std::vector<std::string>{"&File", "&View"}));
}

// F10 opens the first menu of the bar; the arrows and Enter then choose, as by mnemonics.
TEST_F(PmMenuTest, F10TakesTheKeyboardToTheMenuBar) {
  ASSERT_NE(menu_, 0u);
  PmTestSpy spy({client_});
  PmTestPressKey(Qt::Key_F10);
  // The cast gives null both when no pop-up is open and when the open one is not a menu.
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->title().toStdString(), "&File");
  PmTestPressKey(Qt::Key_Right);  // to "~View", its first item marked
  PmTestPressKey(Qt::Key_Down);   // "~Detail"
  PmTestPressKey(Qt::Key_Return);
  PmTestPumpUntilIdle();
  auto msgs = spy.Take({WM_COMMAND});
  // Exactly one command: moving through the menus with the arrows sends none.
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(msgs[0].mp1), 272);
}

TEST_F(PmMenuTest, ATildeMarksTheMnemonicAndTwoStandForOne) {
  // The items go into the submenu of 293, which QueryItem finds from the bar.
  HWND copyTo = QueryItem(menu_, 293).hwndSubMenu;
  // Tildes are read from the left in pairs. In "~~~x" the first two give a plain tilde and the
  // third marks the x, hence "~&x". An ampersand in the text is doubled, or Qt would take it for a
  // mnemonic.
  const std::pair<const char*, const char*> cases[] = {
      {"Re~named", "Re&named"}, {"Web~~Mail", "Web~Mail"}, {"~~~x", "~&x"},
      {"A&B", "A&&B"},          {"tail~~", "tail~"},       {"~~~~", "~~"},
  };
  USHORT id = 2300;
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text);
    MENUITEM mi{MIT_END, MIS_TEXT, 0, id++, 0, 0};
    WinSendMsg(copyTo, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
    // MIT_END appends, so the item just inserted is the last one.
    EXPECT_EQ(PmTestMenuTexts(copyTo).back(), shown);
  }
}

TEST_F(PmMenuTest, SubmenusAreWindowsWithTheirItemsIdentifier) {
  MENUITEM mi = QueryItem(menu_, 293);
  ASSERT_NE(mi.hwndSubMenu, 0u);
  // The submenu window carries the identifier of the item that opens it.
  EXPECT_EQ(WinQueryWindowUShort(mi.hwndSubMenu, QWS_ID), 293);
  // Without the include-submenus flag only the bar's own items are found.
  MENUITEM top{};
  EXPECT_FALSE(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(293, FALSE), MPFROMP(&top)));
  EXPECT_TRUE(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(256, FALSE), MPFROMP(&top)));
}

TEST_F(PmMenuTest, InsertDeleteTextAndAttributes) {
  HWND copyTo = QueryItem(menu_, 293).hwndSubMenu;
  // Identifier 2000 is used on purpose although the resource already has it, which leaves two
  // items with the same identifier.
  for (USHORT id : {2000, 2001, 2002}) {
    MENUITEM mi{MIT_END, MIS_TEXT, 0, id, 0, 0};
    std::string text = "Page" + std::to_string(id);
    WinSendMsg(copyTo, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text.c_str()));
  }
  // The resource's "blank" came first; deleting 2000 removes it, not the page item.
  WinSendMsg(copyTo, MM_DELETEITEM, MPFROM2SHORT(2000, TRUE), nullptr);
  EXPECT_EQ(PmTestMenuTexts(copyTo), (std::vector<std::string>{"Page2000", "Page2001", "Page2002"}));
  // One item from the resource plus three inserted, less one deleted.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(copyTo, MM_QUERYITEMCOUNT, nullptr, nullptr)), 3);
  WinSendMsg(copyTo, MM_SETITEMTEXT, MPFROMSHORT(2001), MPFROMP("Re~named"));
  char buf[32];
  // The second short is the size of the buffer. The text comes back with its tilde, not in the
  // form shown by Qt.
  WinSendMsg(copyTo, MM_QUERYITEMTEXT, MPFROM2SHORT(2001, sizeof buf), MPFROMP(buf));
  EXPECT_STREQ(buf, "Re~named");
  // Disabled items cannot be chosen; enabling them again makes them work.
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(266, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  EXPECT_EQ(
      SHORT1FROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(266, TRUE), MPFROMSHORT(MIA_DISABLED))),
      MIA_DISABLED);
  PmTestSpy spy({frame_});  // the menu bar posts to its owner, the frame
  EXPECT_FALSE(PmTestChooseMenuItem(frame_, 266));
  PmTestPumpUntilIdle();
  EXPECT_TRUE(spy.Take({WM_COMMAND}).empty());
  // The first value is the mask and the second the new bits, so this clears MIA_DISABLED and
  // leaves the other attributes as they are.
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(266, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  EXPECT_TRUE(PmTestChooseMenuItem(frame_, 266));
  // One command only: the refused choice above left nothing behind to arrive late.
  EXPECT_EQ(Commands(spy.Take({WM_COMMAND})), (std::vector<USHORT>{266}));
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(271, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
  EXPECT_EQ(
      SHORT1FROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(271, TRUE), MPFROMSHORT(MIA_CHECKED))),
      MIA_CHECKED);
  // Unknown items change nothing.
  EXPECT_FALSE(WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(999, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
}

TEST_F(PmMenuTest, PopupMenuShowsAtThePointAndSendsItsChoiceToTheOwner) {
  HWND popup = WinLoadMenu(client_, 0, 400);
  ASSERT_NE(popup, 0u);
  // The point (20, 30) is in the client's coordinates, given by the first window argument.
  EXPECT_TRUE(WinPopupMenu(client_, client_, popup, 20, 30, 0,
                           PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD));
  PmTestPumpUntilIdle();
  EXPECT_EQ(PmTestShownPopupMenu(), popup);
  QWidget* w = PmTestWidgetOf(popup);
  POINTL origin{20, 30};
  WinMapWindowPoints(client_, HWND_DESKTOP, &origin, 1);
  // PM counts y from the bottom and Qt from the top, hence height - 1 - y: on a screen 600 high, y
  // = 80 is Qt's row 519. As pos() is the upper left corner, the menu hangs down from the point.
  EXPECT_EQ(w->pos(), QPoint(origin.x, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - origin.y));
  PmTestSpy spy({client_});
  EXPECT_TRUE(PmTestChooseMenuItem(popup, 437));
  EXPECT_EQ(Commands(spy.Take({WM_COMMAND})), (std::vector<USHORT>{437}));
  // Choosing an item also closes the menu.
  EXPECT_EQ(PmTestShownPopupMenu(), 0u);
  // The menu was loaded by the test and is no part of the frame's bar, so the test destroys it
  // itself.
  WinDestroyWindow(popup);
}
