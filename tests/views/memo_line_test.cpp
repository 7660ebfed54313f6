// A memo of several lines shows its first in the list; the whole memo stays the record's.
#include "views_fixture.h"

namespace {

TEST_F(ViewsTest, AMemoOfSeveralLinesShowsItsFirstLineInTheList) {
  ASSERT_TRUE(pm_->LoadPages(
      tn::PageCellDef, WriteFile("memo.xml", KeyRingText({PageText("P", "",
                                                                   {R"(description="a" memo="PIN in the safe
TAN by mail")",
                                                                    R"(description="b" memo="one line")"})}))));
  PmTestPumpUntilIdle();
  const tn::ContainerClass& page = Page(0);
  EXPECT_EQ(Shown(page, 0, 6), "PIN in the safe \u2026");
  EXPECT_EQ(Shown(page, 1, 6), "one line");
  EXPECT_EQ(Texts(page, tn::FieldMemo), (std::vector<std::string>{"PIN in the safe\nTAN by mail", "one line"}));
}

}  // namespace
