// After a key ring opens, a page's information line counts its records that have expired
// or expire within 14 days.
#include "runtime/datetime.h"
#include "views_fixture.h"

namespace {

double FixedNoon() { return tn::EncodeDate(2026, 12, 22) + 0.5; }

TEST_F(ViewsTest, OpeningAKeyRingCountsTheRecordsExpiredOrExpiringWithinTwoWeeks) {
  tn::SetExpiryClock(FixedNoon);
  const std::string path = WriteFile(
      "expiry.xml",
      KeyRingText({PageText("Mail", "Mail accounts",
                            {R"(description="long gone" expiry_date="2020/01/01")",
                             R"(description="in 13 days" expiry_date="2027/01/04")",
                             R"(description="in 15 days" expiry_date="2027/01/06")",
                             R"(description="never checked" expiry_date="2020/01/01" ExpireCheck="FALSE")",
                             R"(description="no date" expiry_date="soon")"}),
                   PageText("Bank", "", {R"(description="in 3 days" expiry_date="2026/12/25")"}),
                   PageText("Games", "Fun", {R"(description="far" expiry_date="2099/01/01")"})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  PmTestPumpUntilIdle();
  const struct {
    std::size_t page;
    const char* line;
  } cases[] = {
      {0, "Mail accounts   -   2 records have expired or expire within 14 days"},
      {1, "Bank   -   1 record has expired or expires within 14 days"},
      {2, "Fun"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(c.page).PageId));
    EXPECT_EQ(StatusLine(), c.line);
  }
  // What the line says is the view's alone; the page keeps its information.
  EXPECT_EQ(Page(0).PageInfo, "Mail accounts");
}

}  // namespace
