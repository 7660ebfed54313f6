// The real tnpad on the X display, worked with xdotool: once it is locked, a core of the
// process (gcore, as root may take one of an undumpable process) holds none of the key
// ring's passwords nor its passphrase. The same core taken before the lock holds them, which shows that the
// search would see them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "document/xml_doc.h"
#include "process_core.h"
#include "xml/xml_read.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPassphrase[] = "quiet harbour 19";
const std::vector<std::string> kMarkers = {"Mk7-Pw-aurora-1193", "Mk7-Pw-basalt-2741", "Mk7-Pw-cinder-3580"};

std::string KeyRing() {
  std::string xml = "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" info=\"\">\n";
  for (std::size_t i = 0; i < kMarkers.size(); ++i)
    xml += "    <Item description=\"Account " + std::to_string(i) + "\" user=\"user" + std::to_string(i) +
           "\" password=\"" + kMarkers[i] + "\"/>\n";
  return xml + "  </Page>\n</TresnikData>\n";
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The markers (the passwords, by default) found in a core of pid, taken now; the core file is removed again.
std::vector<std::string> MarkersInCore(pid_t pid, const fs::path& dir,
                                       const std::vector<std::string>& markers = kMarkers) {
  const std::string bytes = process_core::TakeCore(pid, dir);
  std::vector<std::string> found;
  for (const std::string& marker : markers)
    if (bytes.find(marker) != std::string::npos || bytes.find(process_core::Utf16(marker)) != std::string::npos)
      found.push_back(marker);
  return found;
}

// xdotool on the window whose title matches, waiting up to ten seconds for it.
bool WaitForWindow(const std::string& title) {
  return Shell("timeout 10 xdotool search --sync --name '" + title + "' >/dev/null");
}

void Keys(const std::string& keys) {
  ASSERT_TRUE(Shell("xdotool key --delay 80 " + keys)) << keys;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

TEST(X11LockCore, ALockedTnpadKeepsNoPasswordInItsMemory) {
  const char* program = std::getenv("TN_TNPAD_PROGRAM");
  ASSERT_NE(program, nullptr);
  if (!Shell("command -v gcore >/dev/null 2>&1")) GTEST_SKIP() << "gcore (Debian: gdb) is not installed";
  if (::geteuid() != 0) GTEST_SKIP() << "gcore of an undumpable process needs root";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a core of a process under AddressSanitizer is terabytes of shadow memory: the Release build "
                  "runs this test";
#endif
  char pattern[] = "/tmp/tn-x11-lock-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path file = dir / "family.crp";
  {
    tn::TnXMLDocClass doc;
    doc.Tree = tn::ReadXmlText(KeyRing(), "<family>");
    doc.Encrypted = true;
    doc.Keys().SetDefaultCost(1, 16 * 1024);
    doc.SetPassphrase(kPassphrase);
    doc.FileName = file.string();
    ASSERT_TRUE(doc.Save());
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("HOME", dir.c_str(), 1);
    ::execl(program, program, file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  // Gone before the display is, whatever fails below.
  struct Stop {
    pid_t pid;
    ~Stop() {
      if (::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
  } stop{pid};

  ASSERT_TRUE(WaitForWindow("Password Configuration"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Shell(std::string("xdotool type --delay 40 '") + kPassphrase + "'"));
  Keys("Return");
  ASSERT_TRUE(WaitForWindow("TresnikMini-----"));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(MarkersInCore(pid, dir), kMarkers);

  const auto savedAt = fs::last_write_time(file);
  Keys("alt+f k");  // File / Lock
  for (int i = 0; i < 50 && fs::last_write_time(file) == savedAt; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(fs::last_write_time(file), savedAt);  // the lock saved the key ring
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (const char* shots = std::getenv("TN_BINARY_DIR")) {
    fs::create_directories(fs::path(shots) / "screenshots" / "x11");
    Shell("import -window root " + (fs::path(shots) / "screenshots" / "x11" / "locked_tnpad.png").string() +
        " 2>/dev/null");
  }
  // Nor the passphrase typed at the start, which the run held until the lock.
  std::vector<std::string> secrets = kMarkers;
  secrets.push_back(kPassphrase);
  EXPECT_EQ(MarkersInCore(pid, dir, secrets), std::vector<std::string>{});

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  fs::remove_all(dir);
}

}  // namespace
