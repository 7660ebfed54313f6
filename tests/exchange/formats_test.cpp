// Which format a file is, from its content.
#include <gtest/gtest.h>

#include "exchange/formats.h"

namespace {

struct DetectCase {
  const char* text;
  std::optional<tn::ExchangeFormat> format;
};

class Detect : public testing::TestWithParam<DetectCase> {};

TEST_P(Detect, TellsTheFormatFromTheContent) {
  EXPECT_EQ(tn::DetectExchangeFormat(GetParam().text), GetParam().format) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Detect,
    testing::Values(
        DetectCase{"<?xml version=\"1.0\"?>\n<!-- x -->\n<KeePassFile><Meta/></KeePassFile>",
                   tn::ExchangeFormat::KeePassXml},
        DetectCase{"\xEF\xBB\xBF<?xml version=\"1.0\"?><TresnikData/>", tn::ExchangeFormat::TnpadXml},
        DetectCase{"<?xml version=\"1.0\"?><html/>", std::nullopt},
        DetectCase{"\"Group\",\"Title\",\"Username\",\"Password\"\n", tn::ExchangeFormat::Csv},
        DetectCase{"name,url,username,password\n", tn::ExchangeFormat::Csv},
        DetectCase{"folder,favorite,type,name,notes,fields,reminder,login_uri,login_username,login_password,"
                   "login_totp\n",
                   tn::ExchangeFormat::Csv},
        DetectCase{"a,b,c\n1,2,3\n", std::nullopt}, DetectCase{"", std::nullopt}));

TEST(FormatNames, EachNameLeadsBackToItsFormat) {
  for (tn::ExchangeFormat format :
       {tn::ExchangeFormat::Csv, tn::ExchangeFormat::KeePassXml, tn::ExchangeFormat::TnpadXml})
    EXPECT_EQ(tn::ExchangeFormatOfName(tn::ExchangeFormatName(format)), format);
  EXPECT_FALSE(tn::ExchangeFormatOfName("kdbx"));
}

TEST(ImportSummary, CountsInTheSingularAndThePlural) {
  EXPECT_EQ(tn::ImportSummary({1, 1}), "1 record in 1 page");
  EXPECT_EQ(tn::ImportSummary({2, 0}), "0 records in 2 pages");
}

}  // namespace
