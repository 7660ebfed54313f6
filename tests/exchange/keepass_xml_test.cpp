// KeePass 2 XML as KeePass and KeePassXC write it.
#include <gtest/gtest.h>

#include "exchange/keepass_xml.h"

namespace {

std::string Entry(const std::string& title, const std::string& extra = "") {
  return "<Entry><UUID>AAAAAAAAAAAAAAAAAAAAAA==</UUID><String><Key>Title</Key><Value>" + title +
         "</Value></String>" + extra + "</Entry>";
}

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeePassFile><Meta>"
    "<RecycleBinEnabled>True</RecycleBinEnabled><RecycleBinUUID>bin==</RecycleBinUUID></Meta><Root>";

TEST(KeePassXml, GroupsNestEntriesKeepTheirFieldsAndTheRecycleBinStaysOut) {
  const std::string text =
      kHead + std::string("<Group><Name>Passwords</Name>") + Entry("Top") +
      "<Group><Name>Bank</Name><Notes>my banks</Notes>" +
      Entry("Card",
            "<String><Key>UserName</Key><Value>jan</Value></String>"
            "<String><Key>Password</Key><Value ProtectInMemory=\"True\">a&lt;b&amp;&quot;c</Value></String>"
            "<String><Key>URL</Key><Value>https://bank.example</Value></String>"
            "<String><Key>Notes</Key><Value>one\r\ntwo</Value></String>"
            "<String><Key>PIN</Key><Value>1234</Value></String>"
            "<Times><LastModificationTime>2024-03-01T10:00:00Z</LastModificationTime>"
            "<ExpiryTime>2030-12-31T23:00:00Z</ExpiryTime><Expires>True</Expires></Times>"
            "<History>" +
                Entry("Card, older") + "</History>") +
      "<Group><Name>Old</Name>" + Entry("Deep") +
      "</Group></Group>"
      "<Group><UUID>bin==</UUID><Name>Recycle Bin</Name>" +
      Entry("Gone") +
      "</Group>"
      "</Group></Root></KeePassFile>";
  const tn::ExchangeData data = tn::ReadKeePassXml(text);
  EXPECT_TRUE(data.problems.empty());
  ASSERT_EQ(data.pages.size(), 3u);
  EXPECT_EQ(data.pages[0].name, "Passwords");
  EXPECT_EQ(data.pages[0].entries.at(0).description, "Top");
  EXPECT_EQ(data.pages[1].name, "Bank");
  EXPECT_EQ(data.pages[1].info, "my banks");
  ASSERT_EQ(data.pages[1].entries.size(), 1u);
  const tn::ExchangeEntry& card = data.pages[1].entries[0];
  EXPECT_EQ(card.user, "jan");
  EXPECT_EQ(card.password, "a<b&\"c");
  EXPECT_EQ(card.url, "https://bank.example");
  EXPECT_EQ(tn::MemoWithExtras(card), "one\r\ntwo\nPIN: 1234");
  EXPECT_EQ(card.lastUpdate, "2024/03/01");
  EXPECT_EQ(card.expiryDate, "2030/12/31");
  EXPECT_TRUE(card.expires);
  EXPECT_EQ(data.pages[2].name, "Bank/Old");
}

TEST(KeePassXml, KdbxFourTimesInBase64AreRead) {
  // 63871286400 seconds after 0001-01-01 is 2025-01-01.
  const std::string text =
      kHead + std::string("<Group><Name>R</Name>") +
      Entry("T", "<Times><LastModificationTime>gHwG3w4AAAA=</LastModificationTime></Times>") +
      "</Group></Root></KeePassFile>";
  const tn::ExchangeData data = tn::ReadKeePassXml(text);
  ASSERT_EQ(data.EntryCount(), 1u);
  EXPECT_EQ(data.pages[0].entries[0].lastUpdate, "2025/01/01");
}

TEST(KeePassXml, AttachmentsAreReportedWithTheirLine) {
  const std::string text = kHead + std::string("<Group><Name>R</Name>\n") +
                           Entry("With file", "\n<Binary><Key>scan.pdf</Key><Value Ref=\"0\"/></Binary>") +
                           "</Group></Root></KeePassFile>";
  const tn::ExchangeData data = tn::ReadKeePassXml(text);
  EXPECT_EQ(data.EntryCount(), 1u);
  ASSERT_EQ(data.problems.size(), 1u);
  EXPECT_EQ(data.problems[0].line, 4u);
  EXPECT_NE(data.problems[0].reason.find("scan.pdf"), std::string::npos);
}

TEST(KeePassXml, AValueEncryptedWithTheDatabasesStreamKeyIsReportedNotTakenAsText) {
  const std::string text =
      kHead + std::string("<Group><Name>R</Name>") +
      Entry("T", "<String><Key>Password</Key><Value Protected=\"True\">q83v</Value></String>") +
      "</Group></Root></KeePassFile>";
  const tn::ExchangeData data = tn::ReadKeePassXml(text);
  ASSERT_EQ(data.EntryCount(), 1u);
  EXPECT_EQ(data.pages[0].entries[0].password, "");
  ASSERT_EQ(data.problems.size(), 1u);
  EXPECT_NE(data.problems[0].reason.find("\"Password\""), std::string::npos);
}

// A page name of more levels than a reader takes is written no deeper, and comes back whole.
TEST(KeePassXml, APageOfVeryManyLevelsComesBackWithItsRecords) {
  std::string name = "Bank";
  for (int i = 0; i < 1500; ++i) name += i % 3 ? "/" : "/x";
  tn::ExchangeData data;
  tn::ExchangeEntry card;
  card.description = "Card";
  data.PageNamed(name).entries.push_back(card);
  const tn::ExchangeData back = tn::ReadKeePassXml(tn::WriteKeePassXml(data));
  EXPECT_TRUE(back.problems.empty());
  ASSERT_EQ(back.pages.size(), 1u);
  EXPECT_EQ(back.pages[0].name, name);
  ASSERT_EQ(back.pages[0].entries.size(), 1u);
  EXPECT_EQ(back.pages[0].entries[0].description, "Card");
}

TEST(KeePassXml, WhatIsNoKeePassFileGivesAProblemAndNoEntries) {
  for (const char* text : {"<KeePassFile><Root><Group><Name>x</Group></Root></KeePassFile>",
                           "<?xml version=\"1.0\"?><Other/>", ""}) {
    const tn::ExchangeData data = tn::ReadKeePassXml(text);
    EXPECT_EQ(data.EntryCount(), 0u) << text;
    EXPECT_EQ(data.problems.size(), 1u) << text;
  }
}

}  // namespace
