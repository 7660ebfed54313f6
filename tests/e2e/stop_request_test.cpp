// The program told to stop from outside saves what was changed, as closing the window does.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <cstdlib>
#include <thread>

#include "e2e_fixture.h"
#include "xml_oracle.h"

extern char** environ;

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;
constexpr char kChildDirectory[] = "TN_E2E_STOP_DIRECTORY";

// The program's process: the key ring in the directory the parent gives, a record added by
// the menu, then "ready" written and the loop left running until a signal ends it.
TEST(StopRequestChild, AddsARecordAndRunsUntilStopped) {
  const char* dir = std::getenv(kChildDirectory);
  if (!dir) GTEST_SKIP() << "runs only as the program's process of StopRequest";
  fs::current_path(dir);
  std::vector<std::string> args = {"tnpad", "family.xml"};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  const int rc = PmTestRunMain(
      [&] { return TnpadMain(2, argv); },
      [] {
        ASSERT_TRUE(PmTestChooseMenuItem(PageManager->Frame, 291));  // "~Record" / "~New"
        WriteFile("ready", "");
        QElapsedTimer clock;
        clock.start();
        QMSG quit;
        while (!WinPeekMsg(0, &quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) && clock.elapsed() < 60000)
          PmTestPumpFor(20);
      });
  EXPECT_EQ(rc, 0);
}

class StopRequest : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(StopRequest, SavesTheChangeThenEnds) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kChildDirectory) + "=" + dir_.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=StopRequestChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  for (int i = 0; i < 600 && !fs::exists(Path("ready")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(Path("ready")));
  kill(pid, GetParam());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item/@description"),
            (Strings{"Post office", "Work mail", "New Record"}));
  EXPECT_EQ(FileText(Path("family.BK1")), FamilyKeyRing());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
}  // namespace tn::e2e
