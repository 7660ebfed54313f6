/*
 * Pins down the helpers behind a record's fields: the default column layout, the blank test, the
 * owned C strings and today's date as text. CopyText and TextFromString take the previous text as
 * first argument and return its replacement, so each test hands the last result on and releases
 * what remains.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "document/record_fields.h"
#include "runtime/datetime.h"

namespace tn {
namespace {

// Slots count from 0 and column ids from 1: layout[0] holds id 1, layout[8] id 9.
TEST(RecordFields, DefaultLayoutShowsEveryFieldInItsOwnSlot) {
  const ColumnLayout& layout = DefaultColumnLayout();
  for (int p = 1; p <= 9; ++p) {
    EXPECT_EQ(layout[p - 1].ColumnId, p);
    EXPECT_EQ(layout[p - 1].Displayed, 1);
  }
}

// Besides null and empty, exactly one space is blank; two spaces or a tab are not.
TEST(RecordFields, IsBlank) {
  const struct {
    const char* text;
    bool blank;
  } cases[] = {
      {nullptr, true}, {"", true}, {" ", true}, {"  ", false}, {"a", false}, {" a", false}, {"\t", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? std::string("\"") + c.text + "\"" : "none");
    EXPECT_EQ(IsBlank(c.text), c.blank);
  }
}

TEST(RecordFields, CopyTextGivesOwnCopiesAndNoneForNone) {
  char* text = CopyText(nullptr, "secret");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "secret");
  char* empty = CopyText(text, "");  // releases the previous text
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(CopyText(empty, nullptr), nullptr);

  char* self = CopyText(nullptr, "same");
  self = CopyText(self, self);  // a text copied over itself survives
  EXPECT_STREQ(self, "same");
  ReleaseText(self);
}

// Unlike CopyText, which keeps "" as an empty string, this turns it into null.
TEST(RecordFields, TextFromStringGivesNoneForEmpty) {
  char* text = TextFromString(nullptr, "user1");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "user1");
  EXPECT_EQ(TextFromString(text, ""), nullptr);
  char* memo = TextFromString(nullptr, std::string("two\nlines"));
  EXPECT_EQ(std::strlen(memo), 9u);
  ReleaseText(memo);
}

TEST(RecordFields, TodayTextIsTodayInTheRecordDateForm) {
  // Starting from another format shows that SetupRecordFieldDefaults sets it.
  SetShortDateFormat("dd.mm.yy");
  SetupRecordFieldDefaults();
  EXPECT_EQ(ShortDateFormat(), "yyyy/mm/dd");
  const auto localDate = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return std::string(text);
  };
  const std::string before = localDate();
  const std::string today = TodayText();
  const std::string after = localDate();  // midnight may pass in between
  EXPECT_TRUE(today == before || today == after) << today;
  EXPECT_EQ(today.size(), 10u);
}

}  // namespace
}  // namespace tn
