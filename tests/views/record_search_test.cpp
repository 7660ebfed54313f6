// Finding records across the pages, without regard to letter case and accents.
#include "views/record_search.h"
#include "views_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class RecordSearchTest : public ViewsTest {
 protected:
  Strings Found(const std::string& text) {
    Strings found;
    for (const tn::RecordSearch::Hit& hit : search_.Find(text))
      found.push_back(pm_->Pages[hit.page]->PageName + "/" + hit.record->core.pszIcon);
    return found;
  }
  tn::RecordSearch search_;
};

TEST_F(RecordSearchTest, FindsEveryTextButThePasswordWithoutCaseOrAccents) {
  const std::string path = WriteFile(
      "search.xml",
      KeyRingText({PageText("Mail", "",
                            {R"(description="Post office" user="anna.müller" password="Zürich1")",
                             R"(description="Work" user="aberg" URL="https://work.example" memo="room 12&#10;Café")"}),
                   PageText("Bank", "",
                            {R"(description="Savings" serial_number="SN-77" user="MÜLLER")",
                             R"(description="Ｆｕｌｌwidth" user="----")"})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  search_.Build(pm_->Pages);
  const struct {
    const char* text;
    Strings found;
  } cases[] = {
      {"muller", {"Mail/Post office", "Bank/Savings"}},  // accents and case both ways
      {"MÜLLER", {"Mail/Post office", "Bank/Savings"}},
      {"office", {"Mail/Post office"}},                  // the description
      {"work.example", {"Mail/Work"}},                   // the URL
      {"sn-77", {"Bank/Savings"}},                       // the serial number
      {"cafe", {"Mail/Work"}},                           // the memo, past its line break
      {"fullwidth", {"Bank/Ｆｕｌｌwidth"}},             // compatibility forms
      {"zurich", {}},                                    // the password is never searched
      {"----", {}},                                      // nor a blank field
      {"officeanna", {}},                                // no match across two fields
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.text), c.found) << c.text;

  // Built again after a change, the index sees the records as they are now.
  ASSERT_TRUE(PmTestClickRecord(Page(0).CnrWindow, Page(0).Records()[0]->Core()));
  pm_->DeleteSelectedRecord();
  search_.Build(pm_->Pages);
  EXPECT_EQ(Found("muller"), Strings{"Bank/Savings"});
}

}  // namespace
