// File selection for the four file commands: the mask each starts with and filters by,
// new names only where a file is written, and a cancel that changes nothing.
#include <filesystem>
#include <fstream>

#include "dialogs/choose_file.h"
#include "dialogs_fixture.h"

namespace {

using tn::FileChoice;

// Runs each test with dir_ as the current directory, so that a bare name typed into the dialog,
// such as ring.crp, is looked up there and must come back with the full path of that folder. The
// base class creates dir_, so its SetUp has to run first.
class ChooseFileTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    std::ofstream(dir_ / "ring.crp") << "x";
    std::ofstream(dir_ / "ring.xml") << "<?xml";
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    PmTestClearFileDialogs();
  }
  void TearDown() override {
    // Step out of the folder before the base class deletes it; otherwise the process would be left
    // in a directory that no longer exists, and the next SetUp could not read its current path.
    std::filesystem::current_path(previous_);
    DialogsTest::TearDown();
  }
  std::filesystem::path previous_;
};

TEST_F(ChooseFileTest, EachCommandStartsWithItsMaskAndTakesTheNameItNeeds) {
  struct Case {
    const char* command;
    bool encrypted;  // as the command passes it
    FileChoice choice;
    const char* typed;  // null: cancel
    const char* mask;
    const char* title;
    bool chosen;
  };
  const Case cases[] = {
      {"Load, encrypted run", true, FileChoice::Open, "ring.crp", "*.crp", "Open", true},
      {"Load, plain run", false, FileChoice::Open, "ring.xml", "*.xml", "Open", true},
      {"Load, a file that does not exist", true, FileChoice::Open, "new.crp", "*.crp", "Open", false},
      {"Save as, encrypted run, a new name", true, FileChoice::Save, "new.crp", "*.crp", "Save As", true},
      {"Save as, an existing file", true, FileChoice::Save, "ring.crp", "*.crp", "Save As", true},
      {"Import", false, FileChoice::Open, "ring.xml", "*.xml", "Open", true},
      {"Export, a new name", false, FileChoice::Save, "export.xml", "*.xml", "Save As", true},
      {"Load cancelled", true, FileChoice::Open, nullptr, "*.crp", "Open", false},
      {"Export cancelled", false, FileChoice::Save, nullptr, "*.xml", "Save As", false},
  };
  for (const Case& c : cases) {
    // Forgets the dialogs of earlier rows, so that the count of one below speaks for this row
    // alone.
    PmTestClearFileDialogs();
    if (c.typed)
      PmTestAnswerNextFileDialog(c.typed);
    else
      PmTestCancelNextFileDialog();
    // A name that is already set shows whether a refused or cancelled choice leaves the caller's
    // string untouched.
    std::string name = "previous.crp";
    EXPECT_EQ(tn::ChooseFile(client_, name, c.encrypted, c.choice), c.chosen) << c.command;
    // The expected path is canonical because the temporary folder may itself be reached through a
    // symbolic link. A null typed name occurs only in rows where chosen is false, so it never gets
    // into the path.
    EXPECT_EQ(name, c.chosen ? (std::filesystem::canonical(dir_) / c.typed).string() : "previous.crp")
        << c.command;
    ASSERT_EQ(PmTestFileDialogs().size(), 1u) << c.command;
    const PmTestFileDialog& shown = PmTestFileDialogs()[0];
    EXPECT_EQ(shown.title, c.title) << c.command;
    EXPECT_EQ(std::filesystem::path(shown.folder), std::filesystem::canonical(dir_)) << c.command;
    ASSERT_FALSE(shown.filters.empty()) << c.command;
    EXPECT_EQ(shown.filters[0], c.mask) << c.command;
    // The owner frame must accept input again once the dialog is gone, after a cancel too.
    EXPECT_TRUE(WinIsWindowEnabled(frame_)) << c.command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.crp"));  // choosing writes nothing
}

TEST_F(ChooseFileTest, AFileTypedWithItsFullPathIsTakenWhereItExists) {
  // The file lies below the current directory, so its bare name would not find it and the typed
  // path has to be taken as it stands. A missing file is refused for Open but accepted for Save.
  std::filesystem::create_directories(dir_ / "holidays");
  const std::string there = (std::filesystem::canonical(dir_) / "holidays" / "trip.xml").string();
  std::ofstream(there) << "<?xml";
  struct Case {
    std::string typed;
    FileChoice choice;
    bool chosen;
  };
  const Case cases[] = {
      {there, FileChoice::Open, true},
      {there + ".old", FileChoice::Open, false},
      {there + ".new", FileChoice::Save, true},
  };
  for (const Case& c : cases) {
    PmTestAnswerNextFileDialog(c.typed);
    std::string name = "previous.xml";
    EXPECT_EQ(tn::ChooseFile(client_, name, false, c.choice), c.chosen) << c.typed;
    EXPECT_EQ(name, c.chosen ? c.typed : "previous.xml") << c.typed;
  }
}

TEST_F(ChooseFileTest, ScreenshotsOfTheLoadAndExportDialogs) {
  for (const char* name : {"family.crp", "work.crp", "2025-12-archive.crp", "shared-with-bob.xml"})
    std::ofstream(dir_ / name) << "x";
  std::filesystem::create_directories(dir_ / "backups");
  PmTestAnswerNextFileDialog("family.crp", PmTestScreenshotPath("dialogs_file_load.png"));
  std::string name;
  EXPECT_TRUE(tn::ChooseFile(client_, name, true, FileChoice::Open));
  EXPECT_EQ(name, (std::filesystem::canonical(dir_) / "family.crp").string());
  PmTestAnswerNextFileDialog("family-export.xml", PmTestScreenshotPath("dialogs_file_export.png"));
  // The name still holds the path of family.crp from the first dialog, and the export has to
  // replace it.
  EXPECT_TRUE(tn::ChooseFile(client_, name, false, FileChoice::Save));
  EXPECT_EQ(name, (std::filesystem::canonical(dir_) / "family-export.xml").string());
  for (const char* shot : {"dialogs_file_load.png", "dialogs_file_export.png"})
    EXPECT_TRUE(std::filesystem::exists(PmTestScreenshotPath(shot))) << shot;
}

TEST_F(ChooseFileTest, TheMaskOfEachRunIsTheKeyRingExtension) {
  EXPECT_STREQ(tn::KeyRingFileMask(true), "*.crp");
  EXPECT_STREQ(tn::KeyRingFileMask(false), "*.xml");
}

}  // namespace
