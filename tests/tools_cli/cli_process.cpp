/*
 * Starts a program with its three standard streams on pipes, feeds it text, collects what it
 * writes until both outputs are closed, and turns the way it ended into one number as a shell
 * does. Cli is the same call with the tool's path filled in. The rest are small helpers for the
 * tests: a lookup on PATH, reading and writing of whole files, and a folder that lives as long as
 * its object.
 */
#include "cli_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tn::testing_cli {

CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, const std::vector<std::string>& env) {
  signal(SIGPIPE, SIG_IGN);  // a child that leaves its input unread must not end the test
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // The child must not keep its copy of in[1]: its own standard input would then never come to
    // an end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    unsetenv("TNPAD_PASSPHRASE");
    for (const std::string& change : env) {
      if (change[0] == '-') {
        unsetenv(change.c_str() + 1);
      } else {
        // The first = divides name from value, so A=b=c sets A to b=c.
        const std::string::size_type equals = change.find('=');
        setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The lookup goes by the child's PATH, after the changes above; a name with a slash is taken
    // as a path.
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  CliResult run;
  std::size_t written = 0;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  // Both outputs are watched in one poll, since the child may write to them in any order. An
  // output that has ended gets the descriptor -1, which poll skips.
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
  int open = 2;
  while (open > 0) {
    if (poll(fds, in[1] >= 0 ? 3 : 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
    if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n <= 0 || written == input.size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  // An end by SIGTERM, signal 15, gives 143.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

CliResult Cli(const std::vector<std::string>& args, const std::string& input,
              const std::vector<std::string>& env) {
  return RunProgram(TN_CLI_TOOL, args, input, env);
}

bool Installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TempDir::TempDir() {
  char pattern[] = "/tmp/tn-cli-XXXXXX";
  // mkdtemp puts the real name into the array itself, so the pattern cannot be a constant.
  if (mkdtemp(pattern)) path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failure without throwing, as a destructor must not
  // throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tn::testing_cli
