// The file dialog: the mask becomes its filter in the current folder, a typed name is
// taken whether or not it exists in a save dialog and only when it exists in an open
// dialog, a cancel leaves the name as it was.
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include "controls_fixture.h"
#include "dialogs/name_only_icons.h"

namespace {

class PmFileDlgTest : public PmControlsTest {
 protected:
  void SetUp() override {
    PmControlsTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("pm_filedlg_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "ring.crp") << "x";
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
    PmControlsTest::TearDown();
  }
  FILEDLG Dialog(const char* mask, ULONG kind = FDS_OPEN_DIALOG) {
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = kind | FDS_PRELOAD_VOLINFO | FDS_CENTER;
    std::strcpy(fd.szFullFile, mask);
    return fd;
  }
  std::filesystem::path dir_, previous_;
};

TEST_F(PmFileDlgTest, FlagsMakeTheProgramsSum) {
  EXPECT_EQ(FDS_OPEN_DIALOG | FDS_PRELOAD_VOLINFO | FDS_CENTER, 0x121u);
}

struct Choice {
  const char* what;
  const char* mask;
  std::string typed;   // empty: cancel
  std::string expect;  // relative to the folder, or absolute when it starts with "/"
  ULONG kind = FDS_OPEN_DIALOG;
  bool refused = false;  // the dialog would not take the name and was left with Escape
};

TEST_F(PmFileDlgTest, ChoosesTypedOrExistingNamesAndLeavesTheMaskOnCancel) {
  const std::string other = (dir_ / "sub").string();
  std::filesystem::create_directories(other);
  const Choice choices[] = {
      {"an existing file", "*.crp", "ring.crp", "ring.crp"},
      {"a name that does not exist yet", "*.xml", "new.xml", "new.xml", FDS_SAVEAS_DIALOG},
      {"a new name without an extension gets the mask's", "*.crp", "keys", "keys.crp", FDS_SAVEAS_DIALOG},
      {"a new name with another extension keeps it", "*.crp", "keys.old", "keys.old", FDS_SAVEAS_DIALOG},
      {"a name that does not exist, to open", "*.xml", "new.xml", "*.xml", FDS_OPEN_DIALOG, true},
      {"an absolute name elsewhere", "*.xml", other + "/out.xml", other + "/out.xml", FDS_SAVEAS_DIALOG},
      {"cancelled", "*.xml", "", "*.xml"},
  };
  for (const Choice& c : choices) {
    PmTestClearFileDialogs();
    if (c.typed.empty())
      PmTestCancelNextFileDialog();
    else
      PmTestAnswerNextFileDialog(c.typed);
    FILEDLG fd = Dialog(c.mask, c.kind);
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, client_, &fd), 0u) << c.what;
    const bool kept = c.typed.empty() || c.refused;
    const std::string want = kept || c.expect[0] == '/' ? c.expect : (dir_ / c.expect).string();
    EXPECT_EQ(std::string(fd.szFullFile), want) << c.what;
    EXPECT_EQ(fd.lReturn, kept ? DID_CANCEL : DID_OK) << c.what;
    ASSERT_EQ(PmTestFileDialogs().size(), 1u) << c.what;
    const PmTestFileDialog& shown = PmTestFileDialogs()[0];
    EXPECT_EQ(std::filesystem::path(shown.folder), std::filesystem::canonical(dir_)) << c.what;
    ASSERT_FALSE(shown.filters.empty()) << c.what;
    EXPECT_EQ(shown.filters[0], c.mask) << c.what;
    EXPECT_EQ(shown.cancelled, kept) << c.what;
  }
}

// The list tells types by name: some files (in /proc) never end a read, and the dialog
// would hang for good reading them to guess.
TEST_F(PmFileDlgTest, TheListTellsAFilesTypeByItsNameWithoutReadingIt) {
  const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  std::ofstream(dir_ / "picture", std::ios::binary).write(png, sizeof png - 1);
  std::ofstream(dir_ / "notes.txt") << "x";
  auto info = [this](const char* name) { return QFileInfo(QString::fromStdString((dir_ / name).string())); };
  const QString pngType = QMimeDatabase().mimeTypeForName("image/png").comment();
  // Qt's own provider reads the content, so the fixture tells the two apart.
  ASSERT_EQ(QFileIconProvider().type(info("picture")), pngType);

  const pm::dialogs::NameOnlyIconProvider provider;
  EXPECT_NE(provider.type(info("picture")), pngType);
  EXPECT_EQ(provider.type(info("notes.txt")), QFileIconProvider().type(info("notes.txt")));
  EXPECT_EQ(provider.type(QFileInfo(QString::fromStdString(dir_.string()))), "Folder");
}

TEST_F(PmFileDlgTest, APathThatDoesNotFitIsRefusedNotCut) {
  const std::string deep = (dir_ / std::string(120, 'a') / std::string(120, 'b')).string() + "/ring.xml";
  ASSERT_GT(deep.size(), sizeof(FILEDLG::szFullFile));
  PmTestAnswerNextFileDialog(deep);
  FILEDLG fd = Dialog("*.xml", FDS_SAVEAS_DIALOG);
  WinFileDlg(HWND_DESKTOP, client_, &fd);
  EXPECT_STREQ(fd.szFullFile, "*.xml");
  EXPECT_NE(fd.lReturn, DID_OK);
  EXPECT_EQ(fd.lSRC, FDS_ERR_PATH_TOO_LONG);
  ASSERT_EQ(PmTestFileDialogs().size(), 1u);
  EXPECT_FALSE(PmTestFileDialogs()[0].cancelled);  // chosen, and still refused
}

}  // namespace
