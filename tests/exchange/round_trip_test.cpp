// A key ring out to another format and back in keeps every record and every field.
#include <gtest/gtest.h>

#include <memory>

#include "exchange/formats.h"
#include "storage/fields.h"
#include "storage/schema.h"

namespace {

// Texts that trouble a CSV or an XML writer: quotes, commas, line ends of both kinds,
// markup characters, spaces alone, letters outside ASCII.
const std::vector<std::string> kTexts = {
    "plain",       "with, comma",    "say \"hi\"", "line one\nline two",
    "crlf\r\nend", "<tag> & 'apos'", "   ",        "Grüße ß",
    "пароль",      "密码🔑",          "=1+2",       "trailing ",
};

std::unique_ptr<tn::TXMLDocument> KeyRing(std::size_t records) {
  auto keyring = std::make_unique<tn::TXMLDocument>();
  tn::AddEntriesToKeyRing(*keyring, {});
  const std::vector<std::string> pages = {"Bank", "Mail ü", "Work/VPN", "a \"quoted\", page"};
  std::vector<tn::TDOMElement*> pageElements;
  for (const std::string& name : pages) {
    std::unique_ptr<tn::TDOMElement> page(keyring->CreateElement(tn::schema::Page));
    page->SetAttribute(tn::schema::AttrName, name);
    page->SetAttribute(tn::schema::AttrInfo, "about " + name);
    keyring->DocumentElement()->AppendChild(page.get());
    pageElements.push_back(page.release());
  }
  for (std::size_t i = 0; i < records; ++i) {
    std::unique_ptr<tn::TDOMElement> item(keyring->CreateElement(tn::schema::Item));
    for (std::int32_t field = tn::FieldIcon; field <= tn::FieldMemo; ++field) {
      // Every seventh field left out, the rest from the table in turn.
      if ((i + static_cast<std::size_t>(field)) % 7 == 0) continue;
      item->SetAttribute(
          tn::FieldAttributeName(field),
          kTexts[(i * 3 + static_cast<std::size_t>(field)) % kTexts.size()] + std::to_string(i));
    }
    item->SetAttribute(tn::FieldAttributeName(tn::FieldLastUpdate),
                       "2024/0" + std::to_string(1 + i % 9) + "/15");
    if (i % 3 != 0)
      item->SetAttribute(tn::FieldAttributeName(tn::FieldExpiryDate),
                         "2031/12/0" + std::to_string(1 + i % 9));
    if (i % 3 == 2) item->SetAttribute(tn::schema::AttrExpireCheck, tn::schema::ValueFalse);
    pageElements[i % pageElements.size()]->AppendChild(item.release());
  }
  return keyring;
}

struct Format {
  tn::ExchangeFormat format;
  bool keepsPageInfo;
};

class RoundTrip : public testing::TestWithParam<Format> {};

TEST_P(RoundTrip, EveryRecordAndFieldComesBack) {
  for (std::size_t records : {std::size_t{40}, std::size_t{10000}}) {
    const std::unique_ptr<tn::TXMLDocument> original = KeyRing(records);
    const std::string text = tn::ExportText(*original, GetParam().format);
    EXPECT_EQ(tn::DetectExchangeFormat(text), GetParam().format);

    tn::TXMLDocument back;
    const tn::ImportReport report = tn::ImportInto(back, text, GetParam().format);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front().reason;
    EXPECT_EQ(report.count.records, records);
    EXPECT_EQ(report.count.pages, 4u);

    tn::ExchangeData expected = tn::EntriesOfKeyRing(*original);
    tn::ExchangeData got = tn::EntriesOfKeyRing(back);
    if (!GetParam().keepsPageInfo)
      for (tn::ExchangePage& page : expected.pages) page.info.clear();
    ASSERT_EQ(got.pages.size(), expected.pages.size());
    for (std::size_t p = 0; p < got.pages.size(); ++p) {
      EXPECT_EQ(got.pages[p].name, expected.pages[p].name);
      EXPECT_EQ(got.pages[p].info, expected.pages[p].info);
      ASSERT_EQ(got.pages[p].entries.size(), expected.pages[p].entries.size());
      for (std::size_t e = 0; e < got.pages[p].entries.size(); ++e)
        ASSERT_TRUE(got.pages[p].entries[e] == expected.pages[p].entries[e])
            << "page " << p << " record " << e << ": " << expected.pages[p].entries[e].description;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         testing::Values(Format{tn::ExchangeFormat::Csv, false},
                                         Format{tn::ExchangeFormat::KeePassXml, true},
                                         Format{tn::ExchangeFormat::TnpadXml, true}),
                         [](const testing::TestParamInfo<Format>& info) {
                           std::string name(tn::ExchangeFormatName(info.param.format));
                           return name == "keepass-xml" ? std::string("keepass_xml") : name;
                         });

TEST(Import, AddsPagesBesideTheKeyRingsOwnUnderNamesNotTaken) {
  const std::unique_ptr<tn::TXMLDocument> keyring = KeyRing(8);
  const tn::ExchangeData before = tn::EntriesOfKeyRing(*keyring);
  const std::string csv = "name,url,username,password\nx,u,a,p\n";
  tn::ImportInto(*keyring, csv, tn::ExchangeFormat::Csv, {"Imported"});
  const tn::ImportReport second = tn::ImportInto(*keyring, csv, tn::ExchangeFormat::Csv, {"Imported"});
  EXPECT_EQ(second.count.records, 1u);
  const tn::ExchangeData after = tn::EntriesOfKeyRing(*keyring);
  ASSERT_EQ(after.pages.size(), before.pages.size() + 2);
  for (std::size_t p = 0; p < before.pages.size(); ++p) EXPECT_TRUE(after.pages[p] == before.pages[p]);
  EXPECT_EQ(after.pages[before.pages.size()].name, "Imported (2)");
  EXPECT_EQ(after.pages[before.pages.size() + 1].name, "Imported (3)");
}

}  // namespace
