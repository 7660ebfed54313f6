// tnpad-cli's verbs that read, its usage, generate and clip, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli_process.h"

namespace {

using tn::testing_cli::Cli;
using tn::testing_cli::CliResult;

// Two pages that both hold a Card, so that this description alone names no single record. The
// first record has escaped characters in its password and a raw line break inside the memo
// attribute; the tests expect both back as plain text. The user "----" is expected to print as an
// empty field.
const char kKeyRing[] =
    "<?xml version=\"1.0\"?>\n"
    "<TresnikData>\n"
    "  <Page name=\"Bank\" info=\"accounts\">\n"
    "    <Item description=\"Online banking\" user=\"jan\" password=\"p&amp;ss&lt;1\" "
    "URL=\"https://bank.example\" "
    "serial_number=\"77\" memo=\"first line\nSecond LINE\" last_update=\"2026/11/30\" "
    "expiry_date=\"2027/01/31\"/>\n"
    "    <Item description=\"Card\" user=\"----\" password=\"1234\" ExpireCheck=\"FALSE\"/>\n"
    "  </Page>\n"
    "  <Page name=\"Mail\" info=\"\">\n"
    "    <Item description=\"Card\" user=\"mail-user\" password=\"zzz\"/>\n"
    "  </Page>\n"
    "</TresnikData>\n";

// Each test gets a folder and a key ring of its own, so a test may write further files without
// touching another's. file_ is initialised from dir_ and therefore has to be declared after it.
class CliRead : public testing::Test {
 protected:
  void SetUp() override { tn::testing_cli::WriteFile(file_, kKeyRing); }
  tn::testing_cli::TempDir dir_;
  std::string file_ = (dir_ / "keys.xml").string();
};

// Pages come one to a line; with a page named, each record is a line of description, tab and user.
// Card's user is "----" in the file, hence nothing between its tab and the line's end.
TEST_F(CliRead, LsListsPagesThenARecordsDescriptionAndUserButNoPassword) {
  EXPECT_EQ(Cli({"ls", file_}).out, "Bank\nMail\n");
  const CliResult records = Cli({"ls", file_, "Bank"});
  EXPECT_EQ(records.status, 0);
  EXPECT_EQ(records.out, "Online banking\tjan\nCard\t\n");
  // An unknown page is status 1, the code for a request that fails, where a wrong command line
  // gives 2.
  const CliResult missing = Cli({"ls", file_, "Nope"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(file_), std::string::npos);
}

// The fields are looked for one by one in the full listing, so their order may change, while
// --attr has to give the value and one line end and nothing else.
TEST_F(CliRead, ShowMasksThePasswordUnlessAskedAndAttrPrintsOneFieldAlone) {
  const CliResult masked = Cli({"show", file_, "Bank/Online banking"});
  EXPECT_EQ(masked.status, 0);
  EXPECT_EQ(masked.out.find("p&ss<1"), std::string::npos);
  EXPECT_NE(masked.out.find("Password: PROTECTED\n"), std::string::npos);
  // Further lines of a memo are indented by six blanks, the width of "Memo: ", to stand under the
  // first.
  EXPECT_NE(masked.out.find("Memo: first line\n      Second LINE\n"), std::string::npos);
  // No page is needed here: only one record has this description.
  EXPECT_NE(Cli({"show", file_, "Online banking", "--show-password"}).out.find("Password: p&ss<1\n"),
            std::string::npos);
  // The names on the left are the command line's own and differ from the XML attributes: serial
  // reads serial_number, updated reads last_update and expires reads expiry_date.
  const std::pair<const char*, const char*> attrs[] = {
      {"password", "p&ss<1\n"},
      {"user", "jan\n"},
      {"url", "https://bank.example\n"},
      {"serial", "77\n"},
      {"updated", "2026/11/30\n"},
      {"expires", "2027/01/31\n"},
      {"memo", "first line\nSecond LINE\n"},
  };
  for (const auto& [name, value] : attrs)
    EXPECT_EQ(Cli({"show", file_, "Online banking", "--attr", name}).out, value) << name;
  // The program's blank and a record that never expires print as empty fields.
  EXPECT_EQ(Cli({"show", file_, "Bank/Card", "--attr=user"}).out, "\n");
  EXPECT_EQ(Cli({"show", file_, "Bank/Card", "--attr=expires"}).out, "\n");
  // A field name the tool does not know counts as a wrong command line, hence 2 and not 1.
  EXPECT_EQ(Cli({"show", file_, "Bank/Card", "--attr", "colour"}).status, 2);
}

// "Card" is on both pages and fails rather than giving the first match. "Mail/Online banking"
// fails too, though the record exists on Bank: a page that is named is binding and the search does
// not go on to other pages.
TEST_F(CliRead, ARecordIsNamedByPageAndDescriptionOrByADescriptionNoOtherHas) {
  struct Case {
    const char* name;
    int status;
    const char* password;
  };
  for (const Case& c : {Case{"Mail/Card", 0, "zzz\n"}, Case{"Bank/Card", 0, "1234\n"}, Case{"Card", 1, ""},
                        Case{"Nothing", 1, ""}, Case{"Mail/Online banking", 1, ""}}) {
    const CliResult run = Cli({"show", file_, c.name, "--attr", "password"});
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.out, c.password) << c.name;
    // A failed lookup prints no password at all, and its message repeats the name as it was typed.
    if (c.status != 0) {
      EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
    }
  }
}

TEST_F(CliRead, SearchLooksAtEverythingButThePasswordLetterCaseAside) {
  // This text is found in the memo, "Second LINE", which the result line does not show.
  EXPECT_EQ(Cli({"search", file_, "second line"}).out, "Bank/Online banking\tjan\n");
  // The hyphen keeps the page name Mail from matching, so the hit comes from the user, mail-user.
  EXPECT_EQ(Cli({"search", file_, "MAIL-"}).out, "Mail/Card\tmail-user\n");
  EXPECT_EQ(Cli({"search", file_, "card"}).out, "Bank/Card\t\nMail/Card\tmail-user\n");
  // "zzz" is the password of Mail/Card and nothing else. Finding nothing is status 1 with empty
  // output; a hit here would tell that a password contains the text.
  const CliResult password = Cli({"search", file_, "zzz"});
  EXPECT_EQ(password.status, 1);
  EXPECT_EQ(password.out, "");
}

// The third record has the password "credit", so the first case also shows again that passwords
// are left out: it must find the first record alone.
TEST_F(CliRead, SearchLetsAccentsGoAndCapitalsOfOtherAlphabetsToo) {
  const std::string file = (dir_ / "letters.xml").string();
  tn::testing_cli::WriteFile(file,
                             "<?xml version=\"1.0\"?>\n<TresnikData><Page name=\"P\" info=\"\">"
                             "<Item description=\"Crédit Agricole\" user=\"Jürgen\"/>"
                             "<Item description=\"ПОЧТА\" memo=\"ΑΘΗΝΑ Straße\"/>"
                             "<Item description=\"Łódź\" password=\"credit\"/></Page></TresnikData>\n");
  // ß is matched by ss, and Ł by L although Unicode gives Ł no decomposition into L and an accent,
  // so stripping combining marks would not be enough for the last case.
  const std::pair<const char*, const char*> cases[] = {
      {"CREDIT", "P/Crédit Agricole\tJürgen\n"},
      {"jurgen", "P/Crédit Agricole\tJürgen\n"},
      {"почта", "P/ПОЧТА\t\n"},
      {"αθηνα strasse", "P/ПОЧТА\t\n"},
      {"LODZ", "P/Łódź\t\n"},
  };
  for (const auto& [text, found] : cases) EXPECT_EQ(Cli({"search", file, text}).out, found) << text;
}

TEST_F(CliRead, InfoTellsTheFormatPagesAndCounts) {
  const CliResult info = Cli({"info", file_});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("Format: plain XML"), std::string::npos);
  // The noun follows the count: "2 records" but "1 record".
  EXPECT_NE(info.out.find("2 pages, 3 records\n  Bank: 2 records\n  Mail: 1 record\n"), std::string::npos);
}

// Each case must end in one line that starts with the tool's name, the path as given and the
// reason.
TEST_F(CliRead, WhatIsNoKeyRingIsAnErrorNamingTheFile) {
  tn::testing_cli::WriteFile(dir_ / "other.xml", "<?xml version=\"1.0\"?><html/>");
  // A file of no bytes and one of ten are both too short to be a container and share one message.
  tn::testing_cli::WriteFile(dir_ / "empty.crp", "");
  tn::testing_cli::WriteFile(dir_ / "short.crp", "0123456789");
  const std::pair<std::string, const char*> cases[] = {
      {(dir_ / "missing.xml").string(), "no such file"},
      {(dir_ / "other.xml").string(), "not a tnpad key ring"},
      {dir_.Path().string(), "not a regular file"},
      {(dir_ / "empty.crp").string(), "ends too soon for a tnpad key ring"},
      {(dir_ / "short.crp").string(), "ends too soon for a tnpad key ring"},
  };
  for (const auto& [name, says] : cases) {
    const CliResult run = Cli({"ls", name}, "a passphrase\n");
    EXPECT_EQ(run.status, 1) << name;
    // rfind with position 0 can match at the start only, which makes this a test for a prefix.
    EXPECT_EQ(run.err.rfind("tnpad-cli: " + name + ": " + says, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// In order: no verb, an unknown verb, too few and too many arguments, an unknown option, an option
// without its value, a length too small, a length that is no number, an export without --format,
// and seconds that are no number. The test creates none of the files named, so status 2 instead of
// 1 shows that the command line is judged before any file.
TEST(CliUsage, WrongCommandLinesExitWithTwoAndTheUsage) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"frobnicate"},
                                             {"ls"},
                                             {"ls", "a", "b", "c"},
                                             {"show", "f", "r", "--bogus"},
                                             {"show", "f", "r", "--attr"},
                                             {"generate", "--length", "3"},
                                             {"generate", "--length", "x"},
                                             {"export", "f", "t"},
                                             {"clip", "f", "r", "soon"}}) {
    const CliResult run = Cli(args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: tnpad-cli"), std::string::npos) << testing::PrintToString(args);
  }
}

TEST(CliUsage, EveryVerbHasHelp) {
  const CliResult help = Cli({"--help"});
  EXPECT_EQ(help.status, 0);
  // The list is kept by hand: a new verb is checked only once it is added here. In the general
  // help a verb stands after two blanks and before one, which keeps "rm" from being found inside
  // another word.
  for (const char* verb : {"ls", "show", "search", "clip", "add", "edit", "rm", "mv", "generate", "import",
                           "export", "passwd", "info"}) {
    EXPECT_NE(help.out.find(std::string("  ") + verb + " "), std::string::npos) << verb;
    const CliResult run = Cli({verb, "--help"});
    EXPECT_EQ(run.status, 0) << verb;
    EXPECT_EQ(run.out.rfind(std::string("usage: tnpad-cli ") + verb, 0), 0u) << verb;
  }
}

TEST(CliGenerate, PasswordsOfTheLengthAndClassesAskedAndPassphrasesOfWords) {
  const CliResult a = Cli({"generate", "--length", "40", "--digits"});
  EXPECT_EQ(a.status, 0);
  // Forty digits and the line end make 41 characters; the first that is no digit must then be the
  // line end, at index 40. The size is asserted first because the next check relies on it.
  ASSERT_EQ(a.out.size(), 41u);
  EXPECT_EQ(a.out.find_first_not_of("0123456789"), 40u);
  // Two runs with the same options must not give the same password.
  EXPECT_NE(Cli({"generate", "--length", "40"}).out, Cli({"generate", "--length", "40"}).out);
  const CliResult words = Cli({"generate", "--words", "5"});
  // Five words are joined by four blanks.
  EXPECT_EQ(std::count(words.out.begin(), words.out.end(), ' '), 4);
}

// Every write to /dev/full fails as on a full disk. The tool has to notice this for short output
// too, which may sit in a buffer until the program ends.
TEST_F(CliRead, AnOutputThatCannotBeWrittenIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"generate"}, {"show", file_, "Mail/Card", "--attr", "password"}, {"ls", file_}}) {
    // RunProgram connects standard output to a pipe, so a shell is needed to send it elsewhere.
    // The first argument after the script becomes $0, here the tool, and the others become $@.
    // With exec the tool takes the shell's place and its status comes back directly.
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" > /dev/full", TN_CLI_TOOL};
    shell.insert(shell.end(), args.begin(), args.end());
    const CliResult run = tn::testing_cli::RunProgram("sh", shell);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
  }
}

TEST_F(CliRead, ClipCopiesThePasswordAndClearsItAfterTheSeconds) {
  // Both variables are removed, so the result does not depend on the desktop the tests run on.
  const CliResult noDisplay = Cli({"clip", file_, "Mail/Card"}, "", {"-DISPLAY", "-WAYLAND_DISPLAY"});
  EXPECT_EQ(noDisplay.status, 1);
  EXPECT_NE(noDisplay.err.find("no display"), std::string::npos);

  // A stand-in xclip keeps the clipboard in a file and logs what it was given.
  const std::string clip = (dir_ / "clipboard").string();
  // Called with -out the script prints the clipboard file. Otherwise it stores its input there and
  // appends it to the log with a line end, so that a copy which is cleared later can still be
  // seen.
  tn::testing_cli::WriteFile(dir_ / "xclip", "#!/bin/sh\ncase \"$*\" in *-out*) cat '" + clip +
                                                 "' ;; *) cat > '" + clip + "'; cat '" + clip + "' >> '" +
                                                 clip + ".log'; echo >> '" + clip + ".log' ;; esac\n");
  // WriteFile leaves the file without execute permission, and the script could not be started.
  chmod((dir_ / "xclip").c_str(), 0700);
  // The folder comes first on PATH so that its xclip is found before an installed one; the other
  // two folders provide sh and cat.
  const CliResult run =
      Cli({"clip", file_, "Mail/Card", "1"}, "",
          {"DISPLAY=:99", "-WAYLAND_DISPLAY", "PATH=" + dir_.Path().string() + ":/usr/bin:/bin"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // Copying logs "zzz" and a line end; clearing with an empty text logs a line end alone. After
  // the one second asked for, the clipboard file itself is empty.
  EXPECT_EQ(tn::testing_cli::FileText(clip + ".log"), "zzz\n\n");
  EXPECT_EQ(tn::testing_cli::FileText(clip), "");
}

}  // namespace
