// KeePassXC's own files through tnpad-cli, and tnpad-cli's KeePass XML through KeePassXC:
// keepassxc-cli (Debian's keepassxc) makes, exports, imports and shows the entries.
#include <gtest/gtest.h>

#include "cli_process.h"

namespace {

using tn::testing_cli::Cli;
using tn::testing_cli::CliResult;
using tn::testing_cli::RunProgram;

// The values are chosen to be awkward on the way: a quotation mark and a comma, which CSV has to
// quote, letters outside ASCII, and a line break inside the notes.
const char kDbPassword[] = "kp pass";
const char kPassword[] = "s3cr\"et, with ümlaut";
const char kNotes[] = "first line\nzweite Zeile ß";

// A skip in SetUp also keeps the test's body from running, so without keepassxc-cli these tests
// are reported as skipped and not as failed.
class KeePassXC : public testing::Test {
 protected:
  void SetUp() override {
    if (!tn::testing_cli::Installed("keepassxc-cli"))
      GTEST_SKIP()
          << "keepassxc-cli is not installed (Debian package keepassxc): the KeePassXC files are not checked";
  }
  // The input answers the program's questions in the order it asks them, one line for each.
  CliResult Keepass(std::vector<std::string> args, const std::string& input) {
    return RunProgram("keepassxc-cli", args, input);
  }
  std::string Line(const char* text) { return std::string(text) + "\n"; }

  tn::testing_cli::TempDir dir_;
  std::string db_ = (dir_ / "peer.kdbx").string();
  std::string keyring_ = (dir_ / "keys.xml").string();
};

TEST_F(KeePassXC, ItsCsvAndXmlExportsComeIntoTnpadWithEveryField) {
  const std::string pass = Line(kDbPassword);
  // A new database asks for its password twice, hence pass + pass; later commands need it once to
  // open the file. The -t 100 asks for a key derivation of about 100 milliseconds, which keeps the
  // many openings short.
  ASSERT_EQ(Keepass({"db-create", "-p", "-t", "100", db_}, pass + pass).status, 0);
  // The outer group has to exist before the inner one can be made.
  ASSERT_EQ(Keepass({"mkdir", db_, "Bank"}, pass).status, 0);
  ASSERT_EQ(Keepass({"mkdir", db_, "Bank/Cards"}, pass).status, 0);
  // Two questions are answered here: first the database's password, then, because of -p, that of
  // the new entry.
  const CliResult added = Keepass(
      {"add", "-u", "jan", "--url", "https://bank.example", "--notes", kNotes, "-p", db_, "Bank/Cards/Visa"},
      pass + Line(kPassword));
  ASSERT_EQ(added.status, 0) << added.err;
  // Both formats are imported into one key ring, which does not exist before the first import. The
  // same group thus arrives twice, and the checks below compare both copies.
  for (const char* format : {"csv", "xml"}) {
    const CliResult exported = Keepass({"export", "-f", format, db_}, pass);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string source = (dir_ / (std::string("peer.") + format)).string();
    tn::testing_cli::WriteFile(source, exported.out);
    const CliResult imported = Cli({"import", keyring_, source});
    ASSERT_EQ(imported.status, 0) << format << ": " << imported.err;
  }
  // The root group's name is dropped; the second import's page takes " (2)".
  EXPECT_EQ(Cli({"ls", keyring_}).out, "Bank/Cards\nBank/Cards (2)\n");
  for (const char* page : {"Bank/Cards", "Bank/Cards (2)"}) {
    const std::string record = std::string(page) + "/Visa";
    EXPECT_EQ(Cli({"show", keyring_, record, "--attr", "password"}).out, Line(kPassword)) << page;
    EXPECT_EQ(Cli({"show", keyring_, record, "--attr", "user"}).out, "jan\n") << page;
    EXPECT_EQ(Cli({"show", keyring_, record, "--attr", "url"}).out, "https://bank.example\n") << page;
    EXPECT_EQ(Cli({"show", keyring_, record, "--attr", "memo"}).out, Line(kNotes)) << page;
    // The date depends on the day of the run, so only its length is checked: ten characters as in
    // 2026/11/30 and the line end.
    EXPECT_EQ(Cli({"show", keyring_, record, "--attr", "updated"}).out.size(), 11u) << page;
  }
}

// The slash in the page name Work/VPN has to become a group within a group: KeePassXC finds the
// record under Work/VPN/Gateway.
TEST_F(KeePassXC, TnpadsKeePassXmlIsImportedByKeePassXC) {
  tn::testing_cli::WriteFile(
      keyring_,
      "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Work/VPN\" info=\"\">\n"
      "    <Item description=\"Gateway\" user=\"ann\" password=\"&lt;p&amp;w&gt; &quot;q&quot;\" "
      "URL=\"https://vpn.example\" serial_number=\"SN-9\" memo=\"two\nlines ü\"/>\n"
      "  </Page>\n</TresnikData>\n");
  const std::string xml = (dir_ / "out.xml").string();
  ASSERT_EQ(Cli({"export", keyring_, xml, "--format", "keepass-xml"}).status, 0);
  const std::string pass = Line(kDbPassword);
  const CliResult imported = Keepass({"import", "-p", xml, db_}, pass + pass);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // With -s the password is shown in clear. The attributes are printed in the order of the -a
  // options, so the memo's two lines stand between the URL and the serial number.
  const CliResult shown = Keepass({"show", "-s", "-a", "UserName", "-a", "Password", "-a", "URL", "-a",
                                   "Notes", "-a", "Serial Number", db_, "Work/VPN/Gateway"},
                                  pass);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "ann\n<p&w> \"q\"\nhttps://vpn.example\ntwo\nlines ü\nSN-9\n");
}

// XML 1.0 has no way to write most control characters, not even escaped. One of them left in the
// export would make the whole file unreadable for a strict reader, not just the one record.
TEST_F(KeePassXC, ControlCharactersOfARecordDoNotKeepKeePassXCFromImportingTheFile) {
  // The literal is split after \x01 because a hexadecimal escape takes in all hex digits that
  // follow: with the b directly behind it, it would be read as \x01b.
  tn::testing_cli::WriteFile(keyring_,
                             "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"P\x1b\" info=\"\">\n"
                             "    <Item description=\"Bell\x07\" user=\"a\x01"
                             "b\" password=\"p\x0bw\tx\" "
                             "memo=\"kept\ttab\"/>\n  </Page>\n</TresnikData>\n");
  const std::string xml = (dir_ / "out.xml").string();
  ASSERT_EQ(Cli({"export", keyring_, xml, "--format", "keepass-xml"}).status, 0);
  const std::string pass = Line(kDbPassword);
  const CliResult imported = Keepass({"import", "-p", xml, db_}, pass + pass);
  ASSERT_EQ(imported.status, 0) << imported.err;
  const CliResult shown =
      Keepass({"show", "-s", "-a", "UserName", "-a", "Password", "-a", "Notes", db_, "P/Bell"}, pass);
  ASSERT_EQ(shown.status, 0) << shown.err;
  // The characters 01 and 0b are dropped without a replacement, giving "ab" and "pw", and the page
  // and record are found as P/Bell. Tabs are allowed in XML and stay.
  EXPECT_EQ(shown.out, "ab\npw\tx\nkept\ttab\n");
}

}  // namespace
