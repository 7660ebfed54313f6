// The program's own start-up, run in-process with its arguments in a directory of its own
// (also the current directory, where "new.crp" and "NOW-WORK" go), worked only through the
// input a person gives it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "kit/kit.h"
#include "kit/menu_items.h"
#include "pm/testing.h"
#include "settings/settings.h"
#include "shell/tnpad.h"
#include "views/page_manager.h"

namespace tn::e2e {

namespace fs = std::filesystem;

// Reads in binary, so the bytes compare exactly. A file that can't be opened gives an empty
// string, just like an empty file.
inline std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the
// program can read the file as soon as this returns.
inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The next Record Configuration, as "New" opens it, is left with OK.
inline void AcceptNextRecordDialog() {
  PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DID_OK)); });
}

inline constexpr char kInitialTitle[] = "TresnikMini   --$Revision: 1.1.1.1 $--";

// A page's Style with every column shown in the default order.
inline std::string DefaultStyle(const std::string& program) {
  // The program name goes into the attribute as it is, so a caller must pass it already escaped
  // for XML.
  std::string style = "    <Style Application=\"" + program + "\">\n      <ColumnStyle>\n";
  const char* names[] = {"user", "password", "URL", "serial_number", "memo", "last_update", "expiry_date"};
  // Orders run from 3 to 9: user gets 0 + 3 = 3, expiry_date 6 + 3 = 9.
  for (int i = 0; i < 7; ++i)
    style += "        <Column name=\"" + std::string(names[i]) + "\" order=\"" + std::to_string(i + 3) +
             "\" disp=\"TRUE\"/>\n";
  return style + "      </ColumnStyle>\n    </Style>\n";
}

// A key ring as a family keeps it: three pages, the first with a program, records with
// and without expiry, one long expired.
inline std::string FamilyKeyRing(const std::string& program = "") {
  // Work mail and Book shop carry expiry dates in 2020 and 2021; the other three end in 2098 or
  // 2099. Savings bank alone has ExpireCheck="FALSE". Tests look records up by these descriptions,
  // which are unique across the pages.
  return "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" info=\"Mail accounts\">\n" +
         DefaultStyle(program) +
         "    <Item description=\"Post office\" user=\"anna.berg\" password=\"Wint3r-Lake\" "
         "URL=\"https://mail.example.org\" serial_number=\"----\" memo=\"family account\" "
         "last_update=\"2026/11/02\" expiry_date=\"2099/05/01\"/>\n"
         "    <Item description=\"Work mail\" user=\"aberg\" password=\"k9!Fjord\" "
         "URL=\"https://webmail.work.example\" serial_number=\"----\" memo=\"change every 90 days\" "
         "last_update=\"2026/01/15\" expiry_date=\"2020/04/15\"/>\n"
         "  </Page>\n  <Page name=\"Bank\" info=\"Money\">\n" +
         DefaultStyle("") +
         "    <Item description=\"Savings bank\" user=\"4711-0815\" password=\"Sp4rschwein\" "
         "URL=\"https://bank.example.com\" serial_number=\"Card 0042\" memo=\"PIN in the safe\" "
         "last_update=\"2026/09/30\" expiry_date=\"2098/09/30\" ExpireCheck=\"FALSE\"/>\n"
         "    <Item description=\"Credit card\" user=\"A. Berg\" password=\"7788\" URL=\"----\" "
         "serial_number=\"5500 0000 0000 0004\" memo=\"----\" last_update=\"2026/06/01\" "
         "expiry_date=\"2099/12/31\"/>\n"
         "  </Page>\n  <Page name=\"Shopping\" info=\"Shops and services\">\n" +
         DefaultStyle("") +
         "    <Item description=\"Book shop\" user=\"anna@example.org\" password=\"r3ad-M0re\" "
         "URL=\"https://books.example.net\" serial_number=\"----\" memo=\"----\" "
         "last_update=\"2025/12/24\" expiry_date=\"2021/01/01\"/>\n"
         "  </Page>\n</TresnikData>\n";
}

// Qt keeps the folder of its own settings (its file dialog's) from the first test of a
// process and writes there again later: every test's settings folder lies in one folder of
// the process's, removed when all its tests have run.
class ConfigFolders : public ::testing::Environment {
 public:
  static const fs::path& Root() {
    static const fs::path root = [] {
      char pattern[] = "/tmp/tn-e2e-config-XXXXXX";
      return fs::path(::mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return root;
  }
  void TearDown() override {
    if (Root() != "/tmp") fs::remove_all(Root());
  }
};
inline ::testing::Environment* const kConfigFolders = ::testing::AddGlobalTestEnvironment(new ConfigFolders);

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-e2e-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // The user's settings file of every run is the test's own, outside its folder so that
    // the folder holds only what the program wrote.
    setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
    PmTestClearDialogs();
    PmTestClearFileDialogs();
    PmTestClearMessageBoxes();
    // A save of its own at any pause would make the backups a test sees depend on timing;
    // the tests of automatic saving switch it on.
    UseSettings([](TnSettings& s) { s.AutoSave = false; });
  }

  // The settings file the next runs start with: the defaults, as change leaves them.
  static void UseSettings(const std::function<void(TnSettings&)>& change) {
    TnSettings settings;
    change(settings);
    ASSERT_TRUE(SaveSettings(settings));
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
    fs::remove_all(ConfigHome());
  }

  // This test's settings folder.
  std::string ConfigHome() const { return (ConfigFolders::Root() / dir_.filename()).string() + ".config"; }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The program with these arguments; script runs once its loop is idle.
  static int Run(std::vector<std::string> arguments, const std::function<void()>& script) {
    // Takes the place of argv[0]. The vector is a copy, so the caller's list stays as it was.
    arguments.insert(arguments.begin(), "tnpad");
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, which must not change until the program
    // returns.
    for (std::string& a : arguments) argv.push_back(a.data());
    // The closing null isn't counted in argc: one argument gives argc 2 and three entries in argv.
    argv.push_back(nullptr);
    return PmTestRunMain([&] { return TnpadMain(static_cast<int>(arguments.size()), argv.data()); }, script);
  }

  // Types the passphrase (twice for a key ring still to be made) and uses encryption.
  static void AnswerPassphrase(const std::string& passphrase) {
    PmTestAnswerNextDialog(PasswordDialogId, [passphrase](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, PassphraseField), passphrase);
      if (HWND again = WinWindowFromID(dlg, ids::PassphraseAgainField); WinIsWindowVisible(again))
        PmTestSetText(again, passphrase);
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_passphrase.png")));
      PmTestPressButton(WinWindowFromID(dlg, UseEncryptionButton));
    });
  }

  // Types each wrong passphrase in turn, the dialog asking again after each; then the
  // right one, or, when right is empty, gives up with "Don't encrypt" ("Cancel"). said gets
  // what the dialog's message line said at the start and after each wrong one.
  static void AnswerWrongPassphrases(std::vector<std::string> wrong, const std::string& right,
                                     std::vector<std::string>* said = nullptr) {
    PmTestAnswerNextDialog(PasswordDialogId, [=](HWND dlg) {
      const auto message = [dlg] {
        char text[1024] = "";
        WinQueryDlgItemText(dlg, ids::PassphraseMessage, sizeof text, text);
        return std::string(text);
      };
      if (said) said->push_back(message());
      HWND field = WinWindowFromID(dlg, PassphraseField);
      for (const std::string& typed : wrong) {
        PmTestSetText(field, typed);
        PmTestPressButton(WinWindowFromID(dlg, UseEncryptionButton));
        PmTestPumpUntilIdle();
        ASSERT_TRUE(WinIsWindowVisible(dlg)) << "a wrong passphrase was taken: " << typed;
        if (said) said->push_back(message());
      }
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_wrong_passphrase.png")));
      if (right.empty()) return PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton));
      PmTestSetText(field, right);
      PmTestPressButton(WinWindowFromID(dlg, UseEncryptionButton));
    });
  }

  static HWND Frame() { return PageManager->Frame; }
  static std::string Title() {
    char title[512] = "";
    WinQueryWindowText(Frame(), sizeof title, title);
    return title;
  }
  // A page index out of range throws. The pointer is borrowed; PageManager keeps the page.
  static ContainerClass* Page(std::size_t i) { return PageManager->Pages.at(i).get(); }
  static std::vector<std::string> Descriptions(const ContainerClass* page) {
    std::vector<std::string> out;
    // A record without a description gives an empty string, so the list keeps one entry per
    // record.
    for (const KeyRecord* r : page->Records()) out.push_back(r->core.pszIcon ? r->core.pszIcon : "");
    return out;
  }
  static std::vector<std::string> PageNames() {
    std::vector<std::string> out;
    for (const auto& p : PageManager->Pages) out.push_back(p->PageName);
    return out;
  }
  // Gives the first match in the page's record order, or null. Records without a description are
  // skipped, since a string can't be compared with a null pointer.
  static KeyRecord* Record(const ContainerClass* page, const std::string& description) {
    for (KeyRecord* r : page->Records())
      if (r->core.pszIcon && description == r->core.pszIcon) return r;
    return nullptr;
  }
  // Turns to page i by its tab and clicks the record, as a person selects it.
  static void Select(std::size_t i, const std::string& description) {
    // A failed ASSERT ends only Select; the calling script goes on.
    ASSERT_TRUE(PmTestClickNotebookTab(PageManager->Notebook, Page(i)->PageId));
    KeyRecord* r = Record(Page(i), description);
    ASSERT_NE(r, nullptr) << description;
    ASSERT_TRUE(PmTestClickRecord(Page(i)->CnrWindow, r->Core()));
    // Lets the messages caused by the click be handled before the script looks at the result.
    PmTestPumpUntilIdle();
  }
  static void Press(ULONG button) { PmTestPressButton(FindWindowById(Frame(), button)); }
  static bool MenuItemEnabled(USHORT submenu, USHORT item) {
    // The query returns the item's attributes masked with MIA_DISABLED, so a set bit means
    // disabled and the result is negated.
    HWND sub = FindSubmenu(WinWindowFromID(Frame(), FID_MENU), submenu);
    return !(
        SHORT1FROMMR(WinSendMsg(sub, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MPFROMSHORT(MIA_DISABLED))) &
        MIA_DISABLED);
  }

  // The main window as the desktop shows it, with the menus and bubbles open over it.
  static void Screenshot(const std::string& name) {
    const std::string path = PmTestScreenshotPath("e2e/" + name + ".png");
    ASSERT_TRUE(PmTestGrabPng(Frame(), path));
    QWidget* frame = PmTestWidgetOf(Frame());
    QImage shot(QString::fromStdString(path));
    // The grab includes the title bar and a one pixel border, which the frame widget's own
    // coordinates leave out. With a title height of 20, a menu 30 right of and 40 below the
    // widget's origin is drawn at (31, 61).
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QPainter p(&shot);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // The frame is already in the picture, and hidden top-level widgets aren't on the screen.
      if (w == frame || !w->isVisible()) continue;
      const QPoint at =
          w->mapToGlobal(QPoint(0, 0)) - frame->mapToGlobal(QPoint(0, 0)) + QPoint(1, 1 + title);
      p.drawPixmap(at, w->grab());
    }
    // Painting must be finished before the image is saved over the first grab.
    p.end();
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
  }

  fs::path dir_;
  fs::path previous_;
};

}  // namespace tn::e2e
