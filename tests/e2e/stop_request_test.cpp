// The program told to stop from outside saves what was changed, as closing the window does.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSessionManager>
#include <cstdlib>
#include <thread>

#include "../document/full_disk.h"
#include "resources/command_ids.h"
#include "e2e_fixture.h"
#include "storage/keyring_lock.h"
#include "xml_oracle.h"

extern char** environ;

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;
constexpr char kChildDirectory[] = "TN_E2E_STOP_DIRECTORY";
constexpr char kChildMoment[] = "TN_E2E_STOP_MOMENT";  // "loop", "question", "dialog", "full" or "readonly"

// Pumps until the program has been told to end, for up to a minute.
void PumpUntilQuitQueued() {
  QElapsedTimer clock;
  clock.start();
  QMSG quit;
  while (!WinPeekMsg(0, &quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) && clock.elapsed() < 60000)
    PmTestPumpFor(20);
}

// The program's process, in the directory the parent gives. "loop": it opens family.xml,
// adds a record by the menu, writes "ready" and runs until a signal ends it. "dialog": the
// same, but "ready" comes while the file dialog of "~Load..." stands open, unanswered.
// "question": started on family.crp, it writes "ready" while the start-up question is open.
// "full": as "loop", on a disk that takes no save, neither of the key ring nor of NOW-WORK.
// "readonly": as "loop", on a key ring another program holds, opened read-only.
TEST(StopRequestChild, RunsUntilStopped) {
  const char* dir = std::getenv(kChildDirectory);
  if (!dir) GTEST_SKIP() << "runs only as the program's process of StopRequest";
  fs::current_path(dir);
  const std::string moment = std::getenv(kChildMoment);
  const bool inQuestion = moment == "question";
  std::vector<std::string> args = {"tnpad", inQuestion ? "family.crp" : "family.xml"};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  const bool readOnly = moment == "readonly";
  if (readOnly) PmTestAnswerNextMessageBox(MBID_YES);
  if (inQuestion)
    PmTestAnswerNextDialog(PasswordDialogId, [](HWND) {
      WriteFile("ready", "");
      PumpUntilQuitQueued();
    });
  const int rc =
      PmTestRunMain([&] { return TnpadMain(2, argv); },
                    [&] {
                      if (inQuestion) return;
                      AcceptNextRecordDialog();
                      ASSERT_TRUE(PmTestChooseMenuItem(PageManager->Frame, 291));  // "~Record" / "~New"
                      if (moment == "full") testing_support::FailSavesOf({"family.xml", "NOW-WORK"}, 10);
                      if (moment == "dialog") {
                        PmTestLeaveNextModalOpen([] { WriteFile("ready", ""); });
                        ASSERT_TRUE(PmTestChooseMenuItem(PageManager->Frame, 257));  // "~Load..."
                      } else {
                        WriteFile("ready", "");
                      }
                      PumpUntilQuitQueued();
                    });
  // Unsaved, the run ends only because a signal asked it to, and says so by its exit code.
  EXPECT_EQ(rc, moment == "full" ? 1 : 0);
  EXPECT_EQ(PmTestMessageBoxes().size(), moment == "full" ? 2u : readOnly ? 1u : 0u);
}

// Starts this test program as the program's process and stops it by signal once ready;
// its exit status.
int StopChild(const fs::path& dir, const std::string& moment, int signal) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kChildDirectory) + "=" + dir.string());
  env.push_back(std::string(kChildMoment) + "=" + moment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=StopRequestChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  // What it says on standard error is kept beside its files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  for (int i = 0; i < 600 && !fs::exists(dir / "ready"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, signal);
  // A program that does not end within a minute never would: it is killed, and says so.
  int status = 0;
  for (int i = 0; i < 1200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return status;
}

class StopRequest : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(StopRequest, SavesTheChangeThenEnds) {
  for (const char* moment : {"loop", "dialog"}) {
    SCOPED_TRACE(moment);
    fs::remove(Path("ready"));
    fs::remove(Path("family.BK1"));
    WriteFile(Path("family.xml"), FamilyKeyRing());
    const int status = StopChild(dir_, moment, GetParam());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item/@description"),
              (Strings{"Post office", "Work mail", "New Record"}));
    EXPECT_EQ(FileText(Path("family.BK1")), FamilyKeyRing());
  }
}

TEST_P(StopRequest, DuringTheStartUpQuestionEndsWithoutReadingOrWriting) {
  WriteFile(Path("family.crp"), "not read\n");
  const int status = StopChild(dir_, "question", GetParam());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileText(Path("family.crp")), "not read\n");
  EXPECT_FALSE(fs::exists(Path("family.BK1")));
}

// The one way out of a run that cannot save: it ends unsaved, says so, and touches nothing.
TEST_P(StopRequest, OnAFullDiskEndsUnsavedAndSaysSo) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const int status = StopChild(dir_, "full", GetParam());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << FileText(Path("stderr.txt"));
  EXPECT_NE(FileText(Path("stderr.txt")).find("tnpad: stopped by a signal while the key ring could not be saved"),
            std::string::npos);
  EXPECT_EQ(FileText(Path("family.xml")), FamilyKeyRing());
  EXPECT_FALSE(fs::exists(Path("NOW-WORK")));
}

// Read-only, the run writes nothing on the way out either: not the file, no backup, no
// NOW-WORK.
TEST_P(StopRequest, ReadOnlySavesNothing) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  KeyRingLock first = KeyRingLock::Acquire(Path("family.xml"));
  ASSERT_TRUE(first.Owned());
  const int status = StopChild(dir_, "readonly", GetParam());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileText(Path("family.xml")), FamilyKeyRing());
  EXPECT_FALSE(fs::exists(Path("family.BK1")));
  EXPECT_FALSE(fs::exists(Path("NOW-WORK")));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

class SessionEnd : public ProgramRun {};

// The session manager's request to save, as Qt hands it on when the user logs out. No
// session manager runs here, so the request is raised as Qt raises it; the program never
// looks at the manager object.
TEST_F(SessionEnd, SavesAtOnceThenEnds) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  bool savedWhenAsked = false;
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)] = {};
    emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));
    // The session may end the process right after the request: the file is written by then.
    savedWhenAsked = XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Item").size() == 3;
    PumpUntilQuitQueued();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(savedWhenAsked);
}

}  // namespace
}  // namespace tn::e2e
