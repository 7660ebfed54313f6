// tnpad-cli's verbs that write: the key ring keeps its format and passphrase, every save
// keeps a backup, a held lock or a wrong passphrase changes nothing, and import and
// export work on files.
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_process.h"
#include "storage/encrypted_keyring.h"
#include "storage/keyring_lock.h"
#include "xml/xml_read.h"

namespace {

using tn::testing_cli::Cli;
using tn::testing_cli::CliResult;
using tn::testing_cli::FileText;
using namespace std::string_literals;

// One page with one record, so a test can tell from a listing or a count exactly what a verb
// changed.
const char kKeyRing[] =
    "<?xml version=\"1.0\"?>\n"
    "<TresnikData>\n"
    "  <Page name=\"Bank\" info=\"accounts\">\n"
    "    <Item description=\"Online banking\" user=\"jan\" password=\"old\"/>\n"
    "  </Page>\n"
    "</TresnikData>\n";

// Gives each test a folder of its own with a key ring in the old encrypted format under the
// passphrase "pw". The verbs then run on that file through Cli, and the tests judge them by exit
// status, output and the files left behind.
class CliWrite : public testing::Test {
 protected:
  void SetUp() override {
    // Written directly and not through a verb, so no backup exists yet; the tests that expect no
    // keys.BK1 depend on that. It also replaces a key ring already there, which lets a test call
    // SetUp again.
    tn::SaveEncrypted(std::make_unique<tn::TFileStream>(file_, tn::FileMode::Create), "pw",
                      *tn::ReadXmlText(kKeyRing, "<Test>"));
  }
  // The passphrase comes from standard input, one line, then what the verb reads.
  CliResult WithPassphrase(const std::vector<std::string>& args, const std::string& more = "") {
    return Cli(args, "pw\n" + more);
  }
  // The value comes back with the newline that show prints after it, so expected texts and lengths
  // count one character more. Each call reads the file anew, and so sees what was really saved.
  std::string Attr(const std::string& record, const std::string& name) {
    return WithPassphrase({"show", file_, record, "--attr", name}).out;
  }

  tn::testing_cli::TempDir dir_;
  // Built from dir_, so it has to be declared after it.
  std::string file_ = (dir_ / "keys.crp").string();
};

TEST_F(CliWrite, AddEditMoveAndRemoveKeepTheFormatAndABackupOfEachVersion) {
  // The page Mail does not exist yet and is made by the add. Standard input holds the passphrase
  // on its first line and the record's password on its second.
  CliResult run = WithPassphrase({"add", file_, "Mail", "--description", "Gmail", "--user", "me", "--url",
                                  "https://m.example", "--memo", "two\nlines", "--password-prompt"},
                                 "typed secret\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Attr("Mail/Gmail", "password"), "typed secret\n");
  // A record can be named without its page.
  EXPECT_EQ(Attr("Gmail", "memo"), "two\nlines\n");
  EXPECT_EQ(Attr("Gmail", "expires"), "\n");
  // Ten characters of date, as in 2030/02/28, and the newline.
  EXPECT_EQ(Attr("Gmail", "updated").size(), 11u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "keys.BK1"));

  ASSERT_EQ(WithPassphrase({"edit", file_, "Gmail", "--user", "you", "--expires", "2030/02/28", "--generate",
                            "--length", "30"})
                .status,
            0);
  EXPECT_EQ(Attr("Gmail", "user"), "you\n");
  EXPECT_EQ(Attr("Gmail", "expires"), "2030/02/28\n");
  // The 30 characters asked for and the newline.
  EXPECT_EQ(Attr("Gmail", "password").size(), 31u);
  // An edit leaves the fields it was not given as they were.
  EXPECT_EQ(Attr("Gmail", "url"), "https://m.example\n");
  // February has no 30th. A bad argument ends with status 2, whereas a failure on the key ring
  // itself ends with 1.
  EXPECT_EQ(WithPassphrase({"edit", file_, "Gmail", "--expires", "2030/02/30"}).status, 2);

  ASSERT_EQ(WithPassphrase({"mv", file_, "Gmail", "Bank"}).status, 0);
  EXPECT_EQ(WithPassphrase({"ls", file_, "Bank"}).out, "Online banking\tjan\nGmail\tyou\n");
  ASSERT_EQ(WithPassphrase({"rm", file_, "Bank/Online banking"}).status, 0);
  EXPECT_EQ(WithPassphrase({"ls", file_, "Bank"}).out, "Gmail\tyou\n");
  EXPECT_EQ(WithPassphrase({"rm", file_, "Online banking"}).status, 1);

  EXPECT_NE(WithPassphrase({"info", file_}).out.find("old encrypted format"), std::string::npos);
  // Four runs have saved by now, the add, the edit, the mv and the first rm, and each put one
  // backup in front of the others.
  for (int generation = 1; generation <= 4; ++generation)
    EXPECT_TRUE(std::filesystem::exists(dir_ / ("keys.BK" + std::to_string(generation)))) << generation;
  // Saving again and again must not open the file to others than its owner.
  EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A backup opened as the key ring (to take an old version back) keeps the change under
// its own name; the backups younger than it stay, the older ones move on behind it.
TEST_F(CliWrite, ABackupChangedAsTheKeyRingKeepsTheChange) {
  // The newest backup, one in the middle and the oldest, where no older one is left to move.
  for (const int opened : {1, 2, 4}) {
    SCOPED_TRACE(opened);
    // SetUp rewrites just the key ring, so the last round's backups have to go first or they would
    // mix with the new ones.
    for (int generation = 1; generation <= 4; ++generation)
      std::filesystem::remove(dir_ / ("keys.BK" + std::to_string(generation)));
    SetUp();
    // Five saves fill the four backups with different contents: the key ring ends with v1 to v5,
    // BK1 with v1 to v4, BK2 with v1 to v3, BK3 with v1 and v2, and BK4 with v1. The file SetUp
    // wrote has dropped off the end.
    for (int version = 1; version <= 5; ++version)
      ASSERT_EQ(WithPassphrase({"add", file_, "P", "--description", "v" + std::to_string(version)}).status, 0);
    auto backup = [&](int generation) { return (dir_ / ("keys.BK" + std::to_string(generation))).string(); };
    std::map<int, std::string> before;
    for (int generation = 1; generation <= 4; ++generation) before[generation] = FileText(backup(generation));
    const std::string keyRing = FileText(file_);

    const CliResult add = WithPassphrase({"add", backup(opened), "P", "--description", "restored"});
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_NE(WithPassphrase({"ls", backup(opened), "P"}).out.find("restored"), std::string::npos);
    // The change belongs to the backup that was opened; the key ring beside it stays byte for byte
    // the same.
    EXPECT_EQ(FileText(file_), keyRing);
    for (int generation = 1; generation < opened; ++generation)
      EXPECT_EQ(FileText(backup(generation)), before[generation]) << generation;
    // With BK2 opened, BK3 now holds what BK2 held before the change and BK4 what BK3 held, while
    // the old BK4 is dropped. With BK4 opened, the loop has nothing to compare.
    for (int generation = opened + 1; generation <= 4; ++generation)
      EXPECT_EQ(FileText(backup(generation)), before[generation - 1]) << generation;
  }
}

TEST_F(CliWrite, AWrongPassphraseChangesNothingAndSaysSo) {
  const std::string before = FileText(file_);
  // A verb that reads, one that writes and one that changes the passphrase. The second input line
  // would serve passwd as the new passphrase if it got past the wrong first one.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"ls", file_}, {"add", file_, "P", "--description", "D"}, {"passwd", file_}}) {
    const CliResult run = Cli(args, "not it\nnew\n");
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_NE(run.err.find(file_ + ": wrong passphrase"), std::string::npos) << run.err;
  }
  EXPECT_EQ(FileText(file_), before);
  // A backup here would mean that a save had begun before the passphrase was checked.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "keys.BK1"));
}

TEST_F(CliWrite, AKeyRingOpenInTnpadIsReadButNotChanged) {
  // The test process itself plays the other program: it holds the lock until the end of the test,
  // and the verb has to name its process number.
  const tn::KeyRingLock held = tn::KeyRingLock::Acquire(file_);
  ASSERT_TRUE(held.Owned());
  const std::string before = FileText(file_);
  const CliResult add = WithPassphrase({"add", file_, "P", "--description", "D"});
  EXPECT_EQ(add.status, 1);
  EXPECT_NE(add.err.find("open in another program (process " + std::to_string(getpid())), std::string::npos)
      << add.err;
  EXPECT_EQ(FileText(file_), before);
  // Reading does not need the lock.
  EXPECT_EQ(WithPassphrase({"ls", file_}).status, 0);
}

TEST_F(CliWrite, AKeyRingOpenInTnpadIsNotChangedThroughALinkEither) {
  const tn::KeyRingLock held = tn::KeyRingLock::Acquire(file_);
  ASSERT_TRUE(held.Owned());
  const std::string link = (dir_ / "link.crp").string();
  // The target is relative and so resolves in the link's own folder, to the key ring locked above.
  std::filesystem::create_symlink("keys.crp", link);
  const std::string before = FileText(file_);
  const CliResult add = WithPassphrase({"add", link, "P", "--description", "D"});
  EXPECT_EQ(add.status, 1);
  EXPECT_NE(add.err.find("open in another program"), std::string::npos) << add.err;
  EXPECT_EQ(FileText(file_), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "keys.BK1"));
}

// Its owner took the right to write it away: the key ring is not renamed over, however
// the run may write the folder (root's included), and says so.
TEST_F(CliWrite, AReadOnlyKeyRingIsNotReplaced) {
  // Replacing a file by a rename needs write permission on the folder and not on the file, so the
  // verb has to look at the file's own mode.
  ASSERT_EQ(::chmod(file_.c_str(), 0400), 0);
  const std::string before = FileText(file_);
  const CliResult add = WithPassphrase({"add", file_, "P", "--description", "D"});
  EXPECT_EQ(add.status, 1);
  EXPECT_NE(add.err.find(file_ + ": cannot be written"), std::string::npos) << add.err;
  EXPECT_EQ(FileText(file_), before);
  EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "keys.BK1"));
}

TEST_F(CliWrite, PasswdMovesAnOldFileToTheStrongFormatUnderTheNewPassphrase) {
  // The environment supplies the old passphrase, which leaves standard input for the new one.
  const CliResult run = Cli({"passwd", file_}, "new passphrase\n", {"TNPAD_PASSPHRASE=pw"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The old passphrase has to stop working once the file is rewritten.
  EXPECT_EQ(Cli({"ls", file_}, "pw\n").status, 1);
  const CliResult info = Cli({"info", file_}, "new passphrase\n");
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Format: strong (Argon2id"), std::string::npos);
  EXPECT_EQ(Cli({"show", file_, "Bank/Online banking", "--attr", "password"}, "new passphrase\n").out,
            "old\n");
  // A strong file stays strong when it is changed.
  ASSERT_EQ(Cli({"rm", file_, "Online banking"}, "new passphrase\n").status, 0);
  // The one record was removed, so the count is 0, read with the passphrase that passwd set.
  EXPECT_NE(Cli({"info", file_}, "new passphrase\n").out.find("0 records"), std::string::npos);
}

TEST_F(CliWrite, ImportReportsTheLinesItCouldNotReadAndTakesTheRest) {
  tn::testing_cli::WriteFile(dir_ / "chrome.csv",
                             "name,url,username,password\nA,u,a,pa\nbroken,u\nB,u,b,pb\n");
  const CliResult run = WithPassphrase({"import", file_, (dir_ / "chrome.csv").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Imported 2 records in 1 page from"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("chrome.csv:3: "), std::string::npos) << run.err;
  EXPECT_EQ(Attr("Imported/B", "password"), "pb\n");

  tn::testing_cli::WriteFile(dir_ / "notes.txt", "just some text\n");
  const std::string before = FileText(file_);
  // A file of no known kind is a failure, unlike a single bad line, and nothing is saved.
  const CliResult unknown = WithPassphrase({"import", file_, (dir_ / "notes.txt").string()});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("notes.txt: not an export"), std::string::npos);
  EXPECT_EQ(FileText(file_), before);
}

// XML cannot hold a zero byte, not even escaped, so one that got into the saved document would
// make it unreadable. The s suffix on the literals matters: without it the strings would end at
// the zero.
TEST_F(CliWrite, AZeroByteNeverReachesTheKeyRingWhichStaysReadable) {
  // The end of a file that a crash filled with zeros, and a password piped in with one.
  tn::testing_cli::WriteFile(dir_ / "chrome.csv",
                             "name,url,username,password\nA,u,a,pa\nB,u,b,p\0b\nC,u,c,pc\n"s);
  const CliResult run = WithPassphrase({"import", file_, (dir_ / "chrome.csv").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("chrome.csv:3: the record holds a zero byte"), std::string::npos) << run.err;
  // The record with the zero byte is left out whole instead of being cut to "p"; its neighbours
  // are imported.
  EXPECT_EQ(WithPassphrase({"ls", file_, "Imported"}).out, "A\ta\nC\tc\n");

  const std::string before = FileText(file_);
  const CliResult typed =
      WithPassphrase({"add", file_, "Mail", "--description", "D", "--password-prompt"}, "p\0q\n"s);
  // With a single record there is nothing else to save, so the whole add fails.
  EXPECT_EQ(typed.status, 1);
  EXPECT_NE(typed.err.find("zero byte"), std::string::npos) << typed.err;
  EXPECT_EQ(FileText(file_), before);
  // The page Mail must not appear either, since the add was refused before anything was saved.
  EXPECT_EQ(WithPassphrase({"ls", file_}).out, "Bank\nImported\n");
}

TEST_F(CliWrite, KeePassGroupsNestedWithoutEndAreLeftOutInsteadOfEndingTheRun) {
  // The entry sits in Top, ahead of the deep groups, so it has to survive when they are left out.
  std::string deep =
      "<KeePassFile><Root><Group><Name>Root</Name><Group><Name>Top</Name>"
      "<Entry><String><Key>Title</Key><Value>kept</Value></String></Entry>";
  // Far beyond the limit of 1000 levels, and deep enough to endanger the stack of a reader that
  // calls itself once per level.
  constexpr int kLevels = 50000;
  for (int i = 0; i < kLevels; ++i) deep += "<Group><Name>g</Name>";
  for (int i = 0; i < kLevels; ++i) deep += "</Group>";
  deep += "</Group></Group></Root></KeePassFile>\n";
  tn::testing_cli::WriteFile(dir_ / "deep.xml", deep);
  const CliResult run = WithPassphrase({"import", file_, (dir_ / "deep.xml").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("nested deeper than 1000 levels"), std::string::npos) << run.err;
  // The entry has no user name, so nothing follows the tab.
  EXPECT_EQ(WithPassphrase({"ls", file_, "Top"}).out, "kept\t\n");
}

TEST(CliMove, ARecordMovesWhateverItsFieldsHold) {
  tn::testing_cli::TempDir dir;
  const std::string file = (dir / "keys.xml").string();
  tn::testing_cli::WriteFile(
      file,
      "<?xml version=\"1.0\"?>\n<TresnikData><Page name=\"A\" info=\"\">"
      "<Item description=\"Odd\" password=\"p &amp; &odd; q\"/></Page></TresnikData>\n");
  // The file is plain XML, so no passphrase is passed. Its password holds &odd;, an entity that is
  // not declared, which has to read the same after the move has saved it.
  const CliResult run = Cli({"mv", file, "A/Odd", "B"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Cli({"ls", file, "A"}).out, "");
  EXPECT_EQ(Cli({"show", file, "B/Odd", "--attr", "password"}).out, "p & &odd; q\n");
}

TEST_F(CliWrite, ImportMakesAMissingKeyRingEncryptedWhenItsNameSaysSo) {
  tn::testing_cli::WriteFile(dir_ / "b.csv", "name,url,username,password\nA,u,a,pa\n");
  const std::string fresh = (dir_ / "fresh.crp").string();
  // The ending .crp asks for encryption, and the single input line becomes the new passphrase.
  ASSERT_EQ(Cli({"import", fresh, (dir_ / "b.csv").string()}, "chosen\n").status, 0);
  EXPECT_NE(Cli({"info", fresh}, "chosen\n").out.find("Format: strong"), std::string::npos);
  // The passphrase of the environment is the new key ring's, as it is every other verb's.
  const std::string scripted = (dir_ / "scripted.crp").string();
  // Standard input holds a line that must not be taken for the passphrase while the environment
  // gives one; opening the file with "pw" below proves which was used.
  ASSERT_EQ(Cli({"import", scripted, (dir_ / "b.csv").string()}, "unrelated input\n", {"TNPAD_PASSPHRASE=pw"}).status,
            0);
  EXPECT_EQ(Cli({"show", scripted, "A", "--attr", "password"}, "", {"TNPAD_PASSPHRASE=pw"}).out, "pa\n");
  // A variable that is set but empty is refused as the passphrase of a new key ring, and no file
  // is left behind.
  EXPECT_EQ(Cli({"import", (dir_ / "empty.crp").string(), (dir_ / "b.csv").string()}, "", {"TNPAD_PASSPHRASE="})
                .status,
            1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.crp"));
  const std::string plain = (dir_ / "fresh.xml").string();
  // The ending .xml asks for a plain file, so neither input nor environment is needed.
  ASSERT_EQ(Cli({"import", plain, (dir_ / "b.csv").string()}).status, 0);
  EXPECT_EQ(Cli({"show", plain, "A", "--attr", "password"}).out, "pa\n");
}

TEST_F(CliWrite, ExportWarnsWritesForTheOwnerOnlyAndNeverOverTheKeyRing) {
  const std::string target = (dir_ / "out.csv").string();
  const CliResult run = WithPassphrase({"export", file_, target, "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The warning goes to standard error, apart from the normal output.
  EXPECT_NE(run.err.find("in the clear"), std::string::npos);
  EXPECT_NE(FileText(target).find("\"Root/Bank\",\"Online banking\",\"jan\",\"old\""), std::string::npos);
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const std::string before = FileText(file_);
  // Source and target are the same file; going ahead would replace the encrypted key ring with
  // plain text.
  const CliResult over = WithPassphrase({"export", file_, file_, "--format", "xml"});
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(FileText(file_), before);
}

// An export stopped while it wrote (Ctrl+C, a kill) left its passwords in a hidden file
// beside the target: the next export there removes it, but never one a live run writes.
TEST_F(CliWrite, ExportRemovesTheHiddenFileAStoppedExportLeft) {
  // A child that has ended and been waited for supplies a process number with no live process
  // behind it.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  // _exit skips the exit handlers and buffers copied from the test process, which must not run or
  // be flushed twice.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The hidden name carries the target's name and the writer's process number; the number is what
  // tells a leftover from a file in use.
  const std::filesystem::path left = dir_ / (".out.csv.new." + std::to_string(gone) + ".Ab3xYz");
  // Bears the number of this test, which is alive, so the export has to leave it alone.
  const std::filesystem::path live = dir_ / (".out.csv.new." + std::to_string(::getpid()) + ".Qw9rTz");
  tn::testing_cli::WriteFile(left, "\"Root/Bank\",\"Online banking\",\"jan\",\"old\"\n");
  tn::testing_cli::WriteFile(live, "being written");
  const CliResult run = WithPassphrase({"export", file_, (dir_ / "out.csv").string(), "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(live));
}

// A verb stopped in the middle of its save left the hidden files of the key ring: the next
// verb that saves it removes them, as tnpad does.
TEST_F(CliWrite, ASaveRemovesTheHiddenFilesAStoppedSaveLeft) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // A stopped save can leave files of two kinds, "new" and "old", and one later save has to clear
  // both.
  const std::vector<std::filesystem::path> left{dir_ / (".keys.crp.new." + std::to_string(gone) + ".Ab3xYz"),
                                                dir_ / (".keys.crp.old." + std::to_string(gone) + ".Qw9rTz")};
  for (const std::filesystem::path& file : left) tn::testing_cli::WriteFile(file, "a version");
  ASSERT_EQ(WithPassphrase({"add", file_, "P", "--description", "D"}).status, 0);
  for (const std::filesystem::path& file : left) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

}  // namespace
