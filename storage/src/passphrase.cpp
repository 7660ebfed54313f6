#include "storage/passphrase.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {
namespace {

// The first line of the descriptor, without its line ending; read byte by byte so that
// nothing of the passphrase is buffered outside the returned text.
std::string ReadLine(int fd) {
  std::string line;
  line.reserve(256);
  for (;;) {
    char c;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      WipeBeforeRelease(line);
      throw EReadError();
    }
    if (n == 0 || c == '\n') break;
    if (line.size() == line.capacity()) {
      // Grown by hand, so that no copy of the passphrase is given back unwiped.
      std::string longer;
      longer.reserve(line.capacity() * 2);
      longer.assign(line);
      WipeBeforeRelease(line);
      line.swap(longer);
    }
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

termios savedTerminal;
volatile std::sig_atomic_t echoIsOff = 0;

void RestoreEcho() {
  if (echoIsOff) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  echoIsOff = 0;
}

// An interrupted prompt must not leave the terminal without echo.
extern "C" void RestoreEchoAndDie(int signal) {
  RestoreEcho();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string PromptWithoutEcho(const char* prompt) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return ReadLine(STDIN_FILENO);
  termios quiet = savedTerminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  quiet.c_lflag |= ICANON;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int s : signals) std::signal(s, RestoreEchoAndDie);
  echoIsOff = 1;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::string line;
  try {
    line = ReadLine(STDIN_FILENO);
  } catch (...) {
    RestoreEcho();
    throw;
  }
  RestoreEcho();
  for (int s : signals) std::signal(s, SIG_DFL);
  std::fputs("\n", stderr);
  return line;
}

}  // namespace

std::string ReadPassphrase() {
  if (char* fromEnvironment = std::getenv("TNPAD_PASSPHRASE")) {
    std::string passphrase = fromEnvironment;
    // Read once, it leaves the environment, and its bytes the memory that showed it.
    SecureWipe(fromEnvironment, passphrase.size());
    unsetenv("TNPAD_PASSPHRASE");
    return passphrase;
  }
  return ReadSecretLine("Passphrase: ");
}

std::string ReadSecretLine(const char* prompt) {
  if (::isatty(STDIN_FILENO)) return PromptWithoutEcho(prompt);
  return ReadLine(STDIN_FILENO);
}

bool InputIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

}  // namespace tn
