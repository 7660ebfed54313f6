// The real tnpad on an X display, worked with xdotool, its memory taken as testers take
// it (gcore) and searched for the passwords, as UTF-8 and as Qt's UTF-16: once the record
// dialog has closed, and once the copied password has left the clipboard, nothing of them
// is left but the record's own text. While the dialog shows a password, and while the
// clipboard holds one, the same search finds their copies: it looks where they would be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "process_core.h"

namespace {

namespace fs = std::filesystem;

constexpr char kShownPassword[] = "pw-Zq7Wv3Xk9Lp2-shown-in-the-dialog";
constexpr char kCopiedPassword[] = "pw-Zq7Wv3Xk9Lp2-copied-to-the-clipboard";
// The program's own delay before a copied password leaves the clipboard, and a margin.
constexpr auto kClipboardDelay = std::chrono::milliseconds(30000 + 1500);

bool Found(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool Xdo(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits up to ten seconds for a window of that title to be shown, or to be gone.
bool WaitForWindow(const std::string& title, bool shown) {
  for (int i = 0; i < 100; ++i) {
    if (Xdo("search --onlyvisible --name '^" + title + "'") == shown) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

struct Copies {
  int utf8 = 0;
  int utf16 = 0;
};

class ProcessMemory : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a core of a sanitizer build is mostly its shadow memory (terabytes): the Release "
                    "build runs this test";
#endif
    if (!Found("gcore") || !Found("xdotool")) GTEST_SKIP() << "needs gdb's gcore and xdotool";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (tests/x11/with_xvfb.sh)";
    // tnpad makes itself undumpable; only a tracer with CAP_SYS_PTRACE may read it.
    if (geteuid() != 0) GTEST_SKIP() << "gcore reads the undumpable tnpad only when run as root";
    char pattern[] = "/tmp/tn-core-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The page hides its password column: while the view shows passwords, every paint
    // makes copies of its own, which this test is not about.
    std::ofstream(dir_ / "keys.xml")
        << "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" info=\"\">\n"
           "    <Style Application=\"\">\n      <ColumnStyle>\n"
           "        <Column name=\"user\" order=\"3\" disp=\"TRUE\"/>\n"
           "        <Column name=\"password\" order=\"4\" disp=\"FALSE\"/>\n"
           "      </ColumnStyle>\n    </Style>\n"
           "    <Item description=\"Shown\" user=\"anna\" password=\""
        << kShownPassword << "\"/>\n    <Item description=\"Copied\" user=\"berg\" password=\"" << kCopiedPassword
        << "\"/>\n  </Page>\n</TresnikData>\n";
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      const int log = open("tnpad.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(log, 1);
      dup2(log, 2);
      execl(TN_TNPAD, "tnpad", "keys.xml", static_cast<char*>(nullptr));
      _exit(121);
    }
    ASSERT_GT(pid_, 0);
    ASSERT_TRUE(WaitForWindow("TresnikMini", true)) << "tnpad showed no window";
  }
  void TearDown() override {
    if (pid_ > 0) {
      // It saves and ends; a gdb ended halfway may have left it stopped, and a program
      // that does not end in ten seconds is killed.
      kill(pid_, SIGTERM);
      kill(pid_, SIGCONT);
      int status = 0;
      pid_t ended = 0;
      for (int i = 0; i < 100 && (ended = waitpid(pid_, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (ended == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The copies of a password in the program's memory now.
  Copies InMemory(const std::string& password) {
    const std::string core = process_core::TakeCore(pid_, dir_);
    return {process_core::Count(core, password), process_core::Count(core, process_core::Utf16(password))};
  }

  fs::path dir_;
  pid_t pid_ = -1;
};

TEST_F(ProcessMemory, NoCopyOfAPasswordOutlastsTheDialogOrTheClipboard) {
  // The first record, in the record dialog.
  ASSERT_TRUE(Xdo("key Down Return"));
  ASSERT_TRUE(WaitForWindow("Record Configuration", true));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_GT(InMemory(kShownPassword).utf16, 0) << "the search finds the dialog's copies";
  ASSERT_TRUE(Xdo("key Escape"));
  ASSERT_TRUE(WaitForWindow("Record Configuration", false));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Copies afterDialog = InMemory(kShownPassword);
  EXPECT_EQ(afterDialog.utf8, 1) << "the record's own text only";
  EXPECT_EQ(afterDialog.utf16, 0);

  // The second record's password, by its pop-up menu's "Copy Password".
  ASSERT_TRUE(Xdo("key Down shift+F10"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Xdo("key p"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_GT(InMemory(kCopiedPassword).utf16, 0) << "the search finds the clipboard's copies";
  std::this_thread::sleep_for(kClipboardDelay);
  const Copies afterClipboard = InMemory(kCopiedPassword);
  EXPECT_EQ(afterClipboard.utf8, 1) << "the record's own text only";
  EXPECT_EQ(afterClipboard.utf16, 0);
}

}  // namespace
