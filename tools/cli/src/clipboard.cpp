// clip: the password on the desktop's clipboard for a while, through wl-copy or xclip.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "keyring_session.h"
#include "record_lookup.h"
#include "runtime/system.h"
#include "storage/fields.h"
#include "verbs.h"

// The tool gets this process's environment, where it finds its display.
extern char** environ;

namespace tn {
namespace {

constexpr int kDefaultSeconds = 30;

struct ClipboardTool {
  // Each is a whole argument vector with the program first; paste prints the clipboard to standard
  // output.
  std::vector<std::string> copy, paste, clear;  // clear empty: copy an empty text
};

// Looks through PATH for an executable file of that name, so that a missing tool is known before
// anything is started.
bool InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::string::size_type start = 0;
  // A start equal to the size is still a turn, for the empty entry after a last colon; the next
  // start lies beyond it and ends the loop.
  while (start <= dirs.size()) {
    std::string::size_type end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A variable that is there but empty counts as not set.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Wayland is tried first; with both displays set but no wl-copy, xclip still serves. The two
// errors tell a missing desktop session from a missing tool.
ClipboardTool ChooseTool() {
  if (Set("WAYLAND_DISPLAY") && InPath("wl-copy"))
    return {{"wl-copy"}, {"wl-paste", "--no-newline"}, {"wl-copy", "--clear"}};
  if (Set("DISPLAY") && InPath("xclip"))
    return {{"xclip", "-selection", "clipboard", "-in"}, {"xclip", "-selection", "clipboard", "-out"}, {}};
  if (!Set("WAYLAND_DISPLAY") && !Set("DISPLAY"))
    throw ECliError("no display: the clipboard needs a desktop session (DISPLAY or WAYLAND_DISPLAY)");
  throw ECliError("cannot reach the clipboard: install wl-clipboard (Wayland) or xclip (X11)");
}

// Runs the tool with input on its standard input; its standard output into output when
// asked for, else to /dev/null (a tool that stays to serve the clipboard must not hold
// our output open). True when it ended with 0.
bool RunTool(const std::vector<std::string>& command, const std::string& input, std::string* output) {
  int in[2], out[2] = {-1, -1};
  // Close-on-exec keeps the child from inheriting the write end of its own input, which would keep
  // it from ever seeing the end of it. The copies that dup2 makes on the standard descriptors do
  // not carry the flag and stay open.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (output && ::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  if (output)
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH itself, as the command holds a bare program name; the result is an error number,
  // not -1 with errno.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  // While this process held the write end too, the read loop below would never come to an end.
  if (output) ::close(out[1]);
  if (spawned == 0) {
    std::size_t written = 0;
    // A pipe may take only a part at a time, so the rest is offered again until all is written or
    // the write fails.
    while (written < input.size()) {
      const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  }
  ::close(in[1]);
  // Read to the end before waiting: a tool with more output than the pipe holds would otherwise
  // block, and waitpid with it.
  if (output) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) output->append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
  }
  if (spawned != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool ended by a signal counts as failed, like one with another status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Copies the password, waits in the foreground, then clears the clipboard if it still holds the
// same text. SECONDS and the tool are settled first, so that a wrong number or a missing tool is
// reported before the key ring is opened and a passphrase asked for.
int RunClip(const CliArgs& args) {
  const int seconds =
      args.Positional().size() > 2 ? CliArgs::Number(args.At(2), "SECONDS", 0, 86400) : kDefaultSeconds;
  const ClipboardTool tool = ChooseTool();
  // Declared outside the block so that it outlives the session: the tree and the keys are gone
  // before the wait, which can last a day.
  std::string password;
  {
    KeyRingSession session(args.At(0), SessionMode::Read);
    const RecordRef record = FindRecord(session.Tree(), args.At(1), args.At(0));
    password = ItemField(*record.item, FieldPassword);
  }
  if (!RunTool(tool.copy, password, nullptr)) {
    WipeBeforeRelease(password);
    throw ECliError(args.At(0) + ": " + tool.copy.front() + " could not copy the password");
  }
  if (seconds == 0) {
    WipeBeforeRelease(password);
    std::fprintf(stderr, "The password of \"%s\" is on the clipboard.\n", args.At(1).c_str());
    return 0;
  }
  std::fprintf(stderr, "The password of \"%s\" is on the clipboard; it is cleared in %d seconds.\n",
               args.At(1).c_str(), seconds);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  // Stays empty when the paste tool cannot be run, and so differs from a password that is not
  // empty: the clipboard is then left alone.
  std::string now;
  RunTool(tool.paste, "", &now);
  // Something copied since is the user's, and stays.
  if (now == password) {
    if (tool.clear.empty())
      RunTool(tool.copy, "", nullptr);
    else
      RunTool(tool.clear, "", nullptr);
    std::fprintf(stderr, "The clipboard is cleared.\n");
  }
  WipeBeforeRelease(now);
  WipeBeforeRelease(password);
  return 0;
}

}  // namespace tn
