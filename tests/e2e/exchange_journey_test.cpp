// "File" / "Import from" and "Export to": another password manager's files come in as new
// pages, and the key ring goes out to them after a warning, for its owner's eyes only.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e_fixture.h"
#include "resources/command_ids.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

// Drives the program through Run with files written into the test's own folder, then checks the
// files, file dialogs and message boxes the run left behind. The answers to file dialogs and
// message boxes are queued ahead of the menu command that asks for them, so they must stand in the
// order the program asks. What lives only in memory, such as the imported pages, is checked inside
// the lambda while the program is still open.
class ExchangeJourney : public ProgramRun {};

TEST_F(ExchangeJourney, ACsvComesInAsNewPagesAndTheKeyRingGoesOutAfterAWarning) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  WriteFile(
      Path("peer.csv"),
      "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\","
      "\"Created\"\n"
      "\"Root/Bank\",\"Broker\",\"ab\",\"St0cks, \"\"bonds\"\"\",\"https://broker.example\",\"two\nlines\","
      "\"\",\"0\",\"2026-05-01T08:00:00Z\",\"\"\n"
      "\"Root/Bank\",\"broken\"\n"
      "\"Root/Travel/Rail\",\"Rail card\",\"anna\",\"Tr4in\",\"\",\"\",\"\",\"0\",\"\",\"\"\n");
  int rc = Run({"family.xml"}, [&] {
    PmTestAnswerNextFileDialog("peer.csv");
    PmTestAnswerNextMessageBox(MBID_OK);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::ImportCsv));
    // The leading "Root" falls away. The key ring has a "Bank" already, so the imported group
    // becomes "Bank (2)" rather than being merged into it, and the nested group keeps its path as
    // "Travel/Rail".
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping", "Bank (2)", "Travel/Rail"}));
    EXPECT_EQ(Descriptions(Page(3)), Strings{"Broker"});
    const KeyRecord* broker = Record(Page(3), "Broker");
    ASSERT_NE(broker, nullptr);
    EXPECT_STREQ(broker->Password, "St0cks, \"bonds\"");
    EXPECT_STREQ(broker->Memo, "two\nlines");
    EXPECT_STREQ(broker->LastUpdate, "2026/05/01");
    EXPECT_EQ(FileText(Path("family.xml")), original);  // importing saves nothing
    Screenshot("exchange_imported_csv");

    // Declined: nothing is written.
    PmTestAnswerNextFileDialog(Path("declined.csv"));
    PmTestAnswerNextMessageBox(MBID_NO);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::ExportCsv));
    PmTestAnswerNextFileDialog(Path("out.xml"));
    PmTestAnswerNextMessageBox(MBID_YES);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::ExportKeePassXml));
  });
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(PmTestFileDialogs().size(), 3u);
  EXPECT_NE(PmTestFileDialogs()[0].filters.at(0).find("*.csv"), std::string::npos);
  EXPECT_NE(PmTestFileDialogs()[2].filters.at(0).find("*.xml"), std::string::npos);

  const std::vector<PmTestMessageBox>& boxes = PmTestMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // The row with too few fields is not counted: Broker and Rail card are the two records.
  EXPECT_NE(boxes[0].text.find("2 records in 2 pages came in"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("line 4: "), std::string::npos)
      << boxes[0].text;  // the record before spans two
  for (std::size_t i : {1u, 2u})
    EXPECT_NE(boxes[i].text.find("in the clear"), std::string::npos) << boxes[i].text;

  EXPECT_FALSE(fs::exists(Path("declined.csv")));
  const std::string exported = FileText(Path("out.xml"));
  EXPECT_NE(exported.find("<KeePassFile>"), std::string::npos);
  EXPECT_NE(exported.find("Sp4rschwein"), std::string::npos);
  // On the way out the page "Travel/Rail" is split at its slash again, so "Rail" is a group name
  // by itself.
  EXPECT_NE(exported.find("<Name>Rail</Name>"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(Path("out.xml").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A run killed while it exported left the hidden file of the export beside it, every
// password in the clear: the next export to that name removes it, and only it.
TEST_F(ExchangeJourney, AnExportRemovesTheHiddenFileAKilledExportLeft) {
  // The child ends at once and is reaped by waitpid, which leaves a process number that belongs to
  // nobody. Without the wait it would linger as a zombie, and its number would still count as in
  // use.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path left = dir_ / (".out.csv.new." + std::to_string(gone) + ".Ab3xYz");
  // This one carries the number of the running test process, so it looks like an export still
  // under way and has to stay.
  const fs::path live = dir_ / (".out.csv.new." + std::to_string(::getpid()) + ".Qw9rTz");
  WriteFile(left, "\"Root/Bank\",\"Savings bank\",\"anna\",\"Sp4rschwein\"\n");
  WriteFile(live, "being written");
  WriteFile(Path("family.xml"), FamilyKeyRing());
  EXPECT_EQ(Run({"family.xml"},
                [&] {
                  PmTestAnswerNextFileDialog(Path("out.csv"));
                  PmTestAnswerNextMessageBox(MBID_YES);
                  ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::ExportCsv));
                  ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::Exit));
                }),
            0);
  EXPECT_TRUE(fs::exists(Path("out.csv")));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(live));
}

}  // namespace
}  // namespace tn::e2e
