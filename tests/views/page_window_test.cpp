// The page windows inside the notebook: cells that fill the page, only the top one shown,
// their containers' notifications kept to their own page, and the pop-up menu from the
// mouse and the keyboard.
#include <QApplication>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTimer>

#include "views_fixture.h"

namespace {

void Load(tn::TnPageManegerClass& pm, const std::string& path) {
  ASSERT_TRUE(pm.LoadPages(tn::PageCellDef, path));
  PmTestPumpUntilIdle();
}

HWND CellOf(HWND notebook, const tn::ContainerClass& page) {
  return HWNDFROMMP(WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(page.PageId), nullptr));
}

}  // namespace

TEST_F(ViewsTest, PagesAreCellsThatFillThePageAndOnlyTheTopOneShows) {
  ASSERT_NE(pm_->AddBlankPage(tn::PageCellDef), nullptr);
  ASSERT_NE(pm_->AddBlankPage(tn::PageCellDef), nullptr);
  PmTestPumpUntilIdle();
  std::vector<ULONG> order;
  for (ULONG id =
           LONGFROMMR(WinSendMsg(notebook_, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, BKA_MAJOR)));
       id; id = LONGFROMMR(
               WinSendMsg(notebook_, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, BKA_MAJOR))))
    order.push_back(id);
  EXPECT_EQ(order, (std::vector<ULONG>{Page(0).PageId, Page(1).PageId, Page(2).PageId}));
  EXPECT_EQ(pm_->CurrentPage(), &Page(0));
  EXPECT_TRUE(WinIsWindowVisible(CellOf(notebook_, Page(0))));
  EXPECT_FALSE(WinIsWindowVisible(CellOf(notebook_, Page(1))));

  // The cell fills the page area and its one pane, the container, fills the cell.
  SWP cell{}, cnr{}, book{};
  WinQueryWindowPos(CellOf(notebook_, Page(0)), &cell);
  WinQueryWindowPos(Page(0).CnrWindow, &cnr);
  WinQueryWindowPos(notebook_, &book);
  EXPECT_GT(cell.cx, book.cx - 20);
  EXPECT_GT(cell.cy, book.cy / 2);
  EXPECT_GT(cnr.cx, cell.cx - 10);
  EXPECT_GT(cnr.cy, cell.cy - 10);

  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(1).PageId));
  EXPECT_EQ(pm_->CurrentPage(), &Page(1));
  EXPECT_TRUE(WinIsWindowVisible(CellOf(notebook_, Page(1))));
  EXPECT_FALSE(WinIsWindowVisible(CellOf(notebook_, Page(0))));
  WinQueryWindowPos(CellOf(notebook_, Page(1)), &cell);
  EXPECT_GT(cell.cy, book.cy / 2);  // sized on turning, not only when first shown

  // Deleting one of several: the notebook shows another page, and it has its view.
  pm_->DeleteCurrentPage();
  PmTestPumpUntilIdle();
  ASSERT_EQ(pm_->Pages.size(), 2u);
  ASSERT_NE(pm_->CurrentPage(), nullptr);
  EXPECT_TRUE(WinIsWindowVisible(CellOf(notebook_, *pm_->CurrentPage())));
}

TEST_F(ViewsTest, EachContainersNotificationsReachItsOwnPageNotTheMainWindow) {
  Load(*pm_, WriteFile("two.xml", KeyRingText({PageText("A", "", {R"(description="a" user="anna")"}),
                                               PageText("B", "", {R"(description="b" user="bob")"})})));
  // An edit on page B ends once page A is on top: B's page client takes it all the same.
  tn::ContainerClass& b = Page(1);
  tn::KeyRecord* record = b.Records()[0];
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, b.PageId));
  ASSERT_TRUE(PmTestClickRecord(b.CnrWindow, record->Core(), Column(b, 3)));
  PmTestPressKey(Qt::Key_F2);
  ASSERT_NE(WinWindowFromID(b.CnrWindow, CID_MLE), 0u);
  PmTestTypeText("bobby");
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(0).PageId));
  // Turning the page ends the edit as when the focus goes elsewhere: the text is kept.
  EXPECT_EQ(WinWindowFromID(b.CnrWindow, CID_MLE), 0u);
  EXPECT_STREQ(record->User, "bobby");
  for (const auto& [id, code] : Controls()) EXPECT_NE(id, tn::RecordContainerId) << "note " << code;
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, b.PageId));
  EXPECT_EQ(Shown(b, 0, 2), "bobby");
}

TEST_F(ViewsTest, ThePopupMenuOpensAtThePointerAndFromTheMenuKey) {
  Load(*pm_, WriteFile("one.xml", KeyRingText({PageText("Money", "",
                                                        {R"(description="Bank" user="anna")",
                                                         R"(description="Shop" user="bob")"})})));
  tn::ContainerClass& p = Page(0);
  POINTL at;
  ASSERT_TRUE(PmTestRecordPoint(p.CnrWindow, p.Records()[1]->Core(), Column(p, 3), &at));
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, p.Records()[1]->Core(), Column(p, 3), 2));
  HWND shown = PmTestShownPopupMenu();
  ASSERT_NE(shown, 0u);
  WinMapWindowPoints(p.CnrWindow, HWND_DESKTOP, &at, 1);
  SWP desk{};
  WinQueryWindowPos(HWND_DESKTOP, &desk);
  const QPoint corner = PmTestWidgetOf(shown)->geometry().topLeft();
  EXPECT_LE(std::abs(corner.x() - at.x), 4);
  EXPECT_LE(std::abs(corner.y() - (desk.cy - 1 - at.y)), 4);
  PmTestPressKey(Qt::Key_Escape);
  EXPECT_EQ(PmTestShownPopupMenu(), 0u);
  EXPECT_TRUE(Commands().empty());

  // The menu key opens it on the selected record; Copy To the own page duplicates it.
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, p.Records()[0]->Core(), Column(p, 3)));
  PmTestPressKey(Qt::Key_Menu);
  shown = PmTestShownPopupMenu();
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(PmTestChooseMenuItem(shown, 3000));
  EXPECT_EQ(Texts(p, 3), (std::vector<std::string>{"anna", "bob", "anna"}));
}

TEST_F(ViewsTest, FromTheKeyboardThePopupMenuOpensOnTheCursoredRecordNotAtThePointer) {
  Load(*pm_, WriteFile("keys.xml", KeyRingText({PageText("Money", "",
                                                         {R"(description="Bank")", R"(description="Shop")",
                                                          R"(description="Club")"})})));
  tn::ContainerClass& p = Page(0);
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, p.Records()[1]->Core(), Column(p, 3)));
  SWP cnr{};
  WinQueryWindowPos(p.CnrWindow, &cnr);
  SWP desk{};
  WinQueryWindowPos(HWND_DESKTOP, &desk);
  for (const int key : {Qt::Key_F10, Qt::Key_Menu}) {
    SCOPED_TRACE(key);
    POINTL away{cnr.cx - 4, 4};  // the pointer rests far from the record
    WinMapWindowPoints(p.CnrWindow, HWND_DESKTOP, &away, 1);
    WinSetPointerPos(HWND_DESKTOP, away.x, away.y);
    PmTestPressKey(key, key == Qt::Key_F10 ? int(Qt::ShiftModifier) : 0, p.CnrWindow);
    HWND shown = PmTestShownPopupMenu();
    ASSERT_NE(shown, 0u);
    POINTL row{};
    ASSERT_TRUE(PmTestRecordPoint(p.CnrWindow, p.Records()[1]->Core(), Column(p, 3), &row));
    WinMapWindowPoints(p.CnrWindow, HWND_DESKTOP, &row, 1);
    POINTL corner{};
    WinMapWindowPoints(p.CnrWindow, HWND_DESKTOP, &corner, 1);
    const QPoint top = PmTestWidgetOf(shown)->geometry().topLeft();
    const LONG screenRow = desk.cy - 1 - row.y;
    EXPECT_LE(std::abs(top.y() - screenRow), 24);  // just under the record's middle
    EXPECT_LE(top.x() - corner.x, 40);             // at the row's start, not at the pointer
    PmTestPressKey(Qt::Key_Escape);
    EXPECT_EQ(PmTestShownPopupMenu(), 0u);
  }
}

// A page is made as "Blank" and renamed as it loads: its tab shrinks, and the row has
// room for every tab whole, with no scroll arrows.
TEST_F(ViewsTest, ShortPageNamesStandWholeOnTheirTabs) {
  Load(*pm_, WriteFile("short.xml", KeyRingText({PageText("Mail", "", {R"(description="x")"}),
                                                 PageText("Bank", "", {})})));
  auto* tabs = PmTestWidgetOf(notebook_)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  for (QToolButton* scroll : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(scroll->isVisible());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
    EXPECT_GT(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
  }
}

TEST_F(ViewsTest, AVeryLongPageNameIsCutOnItsTabAndLeavesTheOtherTabsInSight) {
  const std::string name(5000, 'W');
  Load(*pm_, WriteFile("long.xml", KeyRingText({PageText("Money", "", {R"(description="x")"}),
                                                PageText(name, "", {}), PageText("Mail", "", {})})));
  auto* tabs = PmTestWidgetOf(notebook_)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  SWP book{};
  WinQueryWindowPos(notebook_, &book);
  EXPECT_LE(tabs->tabRect(1).width(), book.cx / 2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << "tab out of sight";
  }
  // The whole name is a hover away; short names need no tooltip.
  std::vector<char> tab(8192);
  BOOKTEXT text{tab.data(), static_cast<ULONG>(tab.size())};
  WinSendMsg(notebook_, BKM_QUERYTABTEXT, MPFROMLONG(Page(1).PageId), MPFROMP(&text));
  ASSERT_GT(std::strlen(tab.data()), 4000u);
  QTextDocument shown;
  shown.setHtml(tabs->tabToolTip(1));
  EXPECT_EQ(shown.toPlainText().toStdString(), std::string(tab.data()));
  EXPECT_TRUE(tabs->tabToolTip(0).isEmpty());
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/long_page_name.png")));
}

TEST_F(ViewsTest, RightClickingAPagesScrollBarsOpensNoForeignMenu) {
  Load(*pm_,
       WriteFile("one.xml", KeyRingText({PageText("Money", "", {R"(description="Bank" user="anna")"})})));
  tn::ContainerClass& p = Page(0);
  // A menu of the toolkit's own would run its own modal loop: close it if it comes.
  bool sawMenu = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      sawMenu = true;
      menu->close();
    }
  });
  closer.start(100);
  SWP cnr{};
  WinQueryWindowPos(p.CnrWindow, &cnr);
  PmTestClick(p.CnrWindow, cnr.cx * 3 / 4, 6, 2);  // the right half's horizontal scroll bar
  PmTestClick(p.CnrWindow, 60, 6, 2);              // the left half's
  PmTestPumpFor(400);
  EXPECT_FALSE(sawMenu);
  EXPECT_EQ(PmTestShownPopupMenu(), 0u);
}

TEST_F(ViewsTest, DeletingAPageWhileOneOfItsRecordsIsEditedInPlaceEndsTheEditWithThePage) {
  Load(*pm_, WriteFile("two.xml", KeyRingText({PageText("A", "", {R"(description="a" user="anna")"}),
                                               PageText("B", "", {R"(description="b" user="bob")"})})));
  tn::ContainerClass& a = Page(0);
  ASSERT_TRUE(PmTestClickRecord(a.CnrWindow, a.Records()[0]->Core(), Column(a, 3)));
  PmTestPressKey(Qt::Key_F2);
  ASSERT_NE(WinWindowFromID(a.CnrWindow, CID_MLE), 0u);
  PmTestTypeText("typed");
  pm_->DeleteCurrentPage();
  PmTestPumpUntilIdle();
  ASSERT_EQ(pm_->Pages.size(), 1u);
  EXPECT_EQ(Page(0).PageName, "B");
  EXPECT_EQ(Texts(Page(0), 3), (std::vector<std::string>{"bob"}));
  EXPECT_TRUE(WinIsWindowVisible(CellOf(notebook_, Page(0))));
}
