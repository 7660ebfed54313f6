// The RFC 4180 reader and writer.
#include <gtest/gtest.h>

#include "exchange/csv.h"

namespace {

using Fields = std::vector<std::string>;

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<Fields> records;
  std::vector<std::size_t> lines;
};

class CsvRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, GivesTheFieldsAndWhereEachRecordBegins) {
  const ReadCase& c = GetParam();
  std::vector<tn::ExchangeProblem> problems;
  const std::vector<tn::CsvRecord> records = tn::ReadCsv(c.text, problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(records.size(), c.records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].fields, c.records[i]) << "record " << i;
    EXPECT_EQ(records[i].line, c.lines[i]) << "record " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    testing::Values(ReadCase{"plain", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}, {1, 2}},
                    ReadCase{"line_feeds_and_no_last_end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
                    ReadCase{"quoted_comma_quote_and_line_breaks",
                             "\"x,y\",\"say \"\"hi\"\"\",\"one\r\ntwo\nthree\"\nnext,2\n",
                             {{"x,y", "say \"hi\"", "one\r\ntwo\nthree"}, {"next", "2"}},
                             {1, 4}},
                    ReadCase{"empty_fields", ",,\n\"\",\"\",\"\"\n", {{"", "", ""}, {"", "", ""}}, {1, 2}},
                    ReadCase{"byte_order_mark_and_blank_lines",
                             "\xEF\xBB\xBF"
                             "a\n\n\r\nb\n",
                             {{"a"}, {"b"}},
                             {1, 4}},
                    ReadCase{"quote_inside_unquoted_field", "ab\"c,d\n", {{"ab\"c", "d"}}, {1}},
                    ReadCase{"utf8_untouched", "\"Grüße\",ß€\n", {{"Grüße", "ß€"}}, {1}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(CsvRead, AQuoteThatNeverClosesIsReportedAtItsRecordAndKeepsTheRecordsBefore) {
  std::vector<tn::ExchangeProblem> problems;
  const std::vector<tn::CsvRecord> records = tn::ReadCsv("a,b\n1,2\n3,\"open\n4,5\n", problems);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].fields, (Fields{"1", "2"}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3u);
}

TEST(CsvWrite, WhatTheWriterMakesReadsBackExactly) {
  const std::vector<Fields> records = {
      {"plain", "with,comma", "with \"quotes\"", ""},
      {"line\nbreak", "crlf\r\ninside", "\"", ",,,"},
  };
  std::string text;
  for (const Fields& record : records) tn::AppendCsvRecord(text, {record.begin(), record.end()});
  std::vector<tn::ExchangeProblem> problems;
  const std::vector<tn::CsvRecord> back = tn::ReadCsv(text, problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(back[i].fields, records[i]);
}

}  // namespace
