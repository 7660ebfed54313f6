// The real tnpad binary cannot be dumped, and another process of its own user cannot
// attach to it with ptrace. The tests run as root, which may attach to anything: both
// sides run as an unprivileged user here, with a process of that user that can be
// attached to as the proof that the attempt itself works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr uid_t kUser = 65534;  // nobody

// Forks a child that runs body as kUser and exits with its result. The change of user
// makes a process undumpable; the child is made dumpable again, as a process that user
// started would be.
pid_t AsUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(100);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    ::_exit(body());
  }
  return child;
}

int ExitCodeOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when kUser may attach to target, 1 when refused with EPERM, 2 for anything else.
int AttachAsUser(pid_t target) {
  return ExitCodeOf(AsUser([target] {
    if (::ptrace(PTRACE_ATTACH, target, nullptr, nullptr) == 0) {
      ::waitpid(target, nullptr, 0);
      ::ptrace(PTRACE_DETACH, target, nullptr, nullptr);
      return 0;
    }
    return errno == EPERM ? 1 : 2;
  }));
}

// Waits until pid runs program (its /proc files then belong to kUser), then until it has
// made itself undumpable (they then belong to root).
bool BecomesUndumpable(pid_t pid, const std::string& program) {
  const std::string proc = "/proc/" + std::to_string(pid);
  bool started = false;
  for (int i = 0; i < 200; ++i) {
    std::error_code error;
    struct stat info {};
    if (!started)
      started = std::filesystem::read_symlink(proc + "/exe", error) == std::filesystem::canonical(program);
    else if (::stat((proc + "/environ").c_str(), &info) == 0 && info.st_uid == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(Undumpable, AnotherProcessOfTheSameUserCannotAttachToTnpad) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run both sides as another user";
  const char* program = std::getenv("TN_TNPAD_PROGRAM");
  ASSERT_NE(program, nullptr);
  char pattern[] = "/tmp/tn-undumpable-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string home = pattern;
  ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);

  const pid_t other = AsUser([] {
    ::pause();
    return 0;
  });
  // Made before the fork: the child only changes its directory and starts the program.
  const std::string homeVariable = "HOME=" + home, runtimeVariable = "XDG_RUNTIME_DIR=" + home;
  const char* const environment[] = {homeVariable.c_str(), runtimeVariable.c_str(),
                                     "QT_QPA_PLATFORM=offscreen", nullptr};
  const pid_t tnpad = AsUser([&] {
    if (::chdir(home.c_str()) != 0) return 101;
    // Without a file it waits at the start-up question.
    ::execle(program, "tnpad", static_cast<char*>(nullptr), environment);
    return 127;
  });
  EXPECT_TRUE(BecomesUndumpable(tnpad, program));
  EXPECT_EQ(AttachAsUser(other), 0);  // the same attempt works on an ordinary process
  EXPECT_EQ(AttachAsUser(tnpad), 1);
  EXPECT_EQ(::waitpid(tnpad, nullptr, WNOHANG), 0) << "tnpad did not stay up";

  ::kill(tnpad, SIGKILL);
  ::kill(other, SIGKILL);
  ::waitpid(tnpad, nullptr, 0);
  ::waitpid(other, nullptr, 0);
  std::filesystem::remove_all(home);
}

}  // namespace
