// A click on a detail column's title sorts the page by it, a second click the other way,
// with the arrow of the order in the title.
#include <QHeaderView>

#include "views_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class ColumnSortTest : public ViewsTest {
 protected:
  // Clicks the title above the column's cell of the page's first record.
  void ClickTitle(tn::ContainerClass& page, int position) {
    POINTL cell{};
    ASSERT_TRUE(PmTestRecordPoint(page.CnrWindow, page.Records().front()->Core(), Column(page, position), &cell));
    SWP cnr{};
    WinQueryWindowPos(page.CnrWindow, &cnr);
    PmTestClick(page.CnrWindow, cell.x + 8, cnr.cy - 6);
    PmTestPumpUntilIdle();
  }
  // The arrow a person sees: the title it is in and "up" or "down".
  std::string Arrow(const tn::ContainerClass& page) {
    for (auto* view : PmTestWidgetOf(page.CnrWindow)->findChildren<QTreeView*>()) {
      const QHeaderView* header = view->header();
      const int column = header->sortIndicatorSection();
      if (!view->isVisible() || !header->isSortIndicatorShown() || column < 0 || view->isColumnHidden(column))
        continue;
      return view->model()->headerData(column, Qt::Horizontal).toString().toStdString() +
             (header->sortIndicatorOrder() == Qt::AscendingOrder ? " up" : " down");
    }
    return "none";
  }
};

TEST_F(ColumnSortTest, ATitleClickSortsByItsColumnAndASecondClickTheOtherWay) {
  const std::string path = WriteFile(
      "sort.xml", KeyRingText({PageText("P", "",
                                        {R"(description="b" user="zoe")", R"(description="c" user="adam")",
                                         R"(description="a" user="mia")"})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  PmTestPumpUntilIdle();
  tn::ContainerClass& page = Page(0);
  EXPECT_EQ(Arrow(page), "none");

  ClickTitle(page, 3);  // User
  EXPECT_EQ(Texts(page, tn::FieldUser), (Strings{"adam", "mia", "zoe"}));
  EXPECT_EQ(Arrow(page), "User up");
  ClickTitle(page, 3);
  EXPECT_EQ(Texts(page, tn::FieldUser), (Strings{"zoe", "mia", "adam"}));
  EXPECT_EQ(Arrow(page), "User down");
  ClickTitle(page, 2);  // Description, in the left half
  EXPECT_EQ(Texts(page, tn::FieldDescription), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Arrow(page), "Description up");
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/sorted_by_title.png")));

  // The password's title sorts nothing; "Page" / "Sort" puts the arrow where it sorts.
  ClickTitle(page, 4);
  EXPECT_EQ(Texts(page, tn::FieldDescription), (Strings{"a", "b", "c"}));
  page.SortRecords(tn::FieldUser);
  EXPECT_EQ(Arrow(page), "User up");
}

}  // namespace
