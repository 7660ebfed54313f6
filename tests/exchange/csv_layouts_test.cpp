// The CSV layouts of KeePassXC, the browsers and Bitwarden, as their exports write them.
#include <gtest/gtest.h>

#include "exchange/csv_layouts.h"

namespace {

const tn::ExchangePage* Page(const tn::ExchangeData& data, const std::string& name) {
  for (const tn::ExchangePage& page : data.pages)
    if (page.name == name) return &page;
  return nullptr;
}

TEST(CsvLayouts, KeePassXCGroupsBecomePagesWithoutTheRootGroupsName) {
  const tn::ExchangeData data = tn::ReadCsvEntries(
      "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last "
      "Modified\",\"Created\"\n"
      "\"Root/Bank\",\"Card\",\"jan\",\"p,w\",\"https://b.example\",\"two\nlines\",\"otpauth://x\",\"0\","
      "\"2024-03-01T10:20:30Z\",\"2020-01-01T00:00:00Z\"\n"
      "\"Root/A/B\",\"Deep\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\n"
      "\"Root\",\"Top\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\n");
  EXPECT_TRUE(data.problems.empty());
  ASSERT_EQ(data.pages.size(), 3u);
  const tn::ExchangePage* bank = Page(data, "Bank");
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(bank->entries.size(), 1u);
  const tn::ExchangeEntry& card = bank->entries[0];
  EXPECT_EQ(card.description, "Card");
  EXPECT_EQ(card.user, "jan");
  EXPECT_EQ(card.password, "p,w");
  EXPECT_EQ(card.url, "https://b.example");
  EXPECT_EQ(card.lastUpdate, "2024/03/01");
  // The TOTP secret has no field of ours: it lands in the memo.
  EXPECT_EQ(tn::MemoWithExtras(card), "two\nlines\nTOTP: otpauth://x");
  ASSERT_NE(Page(data, "A/B"), nullptr);
  EXPECT_EQ(Page(data, "A/B")->entries[0].description, "Deep");
  ASSERT_NE(Page(data, "Root"), nullptr);
}

TEST(CsvLayouts, BrowsersExportsWithAndWithoutTheName) {
  const tn::ExchangeData chrome =
      tn::ReadCsvEntries("name,url,username,password,note\nBank,https://bank.example/login,jan,pw1,a note\n");
  ASSERT_EQ(chrome.EntryCount(), 1u);
  const tn::ExchangeEntry& bank = chrome.pages[0].entries[0];
  EXPECT_EQ(bank.description, "Bank");
  EXPECT_EQ(bank.url, "https://bank.example/login");
  EXPECT_EQ(bank.user, "jan");
  EXPECT_EQ(bank.password, "pw1");
  EXPECT_EQ(bank.memo, "a note");

  // Firefox writes no name; the host stands in, and its other columns go to the memo.
  const tn::ExchangeData firefox = tn::ReadCsvEntries(
      "\"url\",\"username\",\"password\",\"httpRealm\",\"guid\"\n"
      "\"https://mail.example:8443/x\",\"me\",\"pw2\",\"\",\"{42}\"\n");
  ASSERT_EQ(firefox.EntryCount(), 1u);
  const tn::ExchangeEntry& mail = firefox.pages[0].entries[0];
  EXPECT_EQ(mail.description, "mail.example");
  EXPECT_EQ(mail.password, "pw2");
  EXPECT_EQ(tn::MemoWithExtras(mail), "guid: {42}");
}

TEST(CsvLayouts, BitwardenFoldersFieldsAndTotp) {
  const tn::ExchangeData data = tn::ReadCsvEntries(
      "folder,favorite,type,name,notes,fields,reminder,login_uri,login_username,login_password,login_totp\n"
      "Work,1,login,VPN,note,\"PIN: 1234\nRoom: 7\",,https://vpn.example,ann,s3cret,JBSWY3DP\n"
      ",,note,Loose,just text,,,,,,\n");
  EXPECT_TRUE(data.problems.empty());
  const tn::ExchangePage* work = Page(data, "Work");
  ASSERT_NE(work, nullptr);
  const tn::ExchangeEntry& vpn = work->entries.at(0);
  EXPECT_EQ(vpn.url, "https://vpn.example");
  EXPECT_EQ(vpn.user, "ann");
  EXPECT_EQ(vpn.password, "s3cret");
  EXPECT_EQ(tn::MemoWithExtras(vpn), "note\nPIN: 1234\nRoom: 7\nTOTP: JBSWY3DP\nFavorite: yes");
  ASSERT_NE(Page(data, "Imported"), nullptr);
  EXPECT_EQ(Page(data, "Imported")->entries.at(0).memo, "just text");
}

TEST(CsvLayouts, BadRecordsAreReportedByLineAndTheOthersStillComeIn) {
  const tn::ExchangeData data = tn::ReadCsvEntries(
      "name,url,username,password\n"
      "one,u,a,p\n"
      "two,u,a\n"
      "\"three\nspans\",u,a,p\n"
      "four,u,a,p,extra\n"
      "five,u,a,p\n");
  EXPECT_EQ(data.EntryCount(), 3u);
  ASSERT_EQ(data.problems.size(), 2u);
  EXPECT_EQ(data.problems[0].line, 3u);
  EXPECT_EQ(data.problems[1].line, 6u);
}

TEST(CsvLayouts, AnUnknownHeaderGivesNothingAndSaysSo) {
  const tn::ExchangeData data = tn::ReadCsvEntries("a,b,c\n1,2,3\n");
  EXPECT_EQ(data.EntryCount(), 0u);
  ASSERT_EQ(data.problems.size(), 1u);
  EXPECT_EQ(data.problems[0].line, 1u);
}

}  // namespace
