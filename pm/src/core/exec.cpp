// DosExecPgm without a shell, and DosQueryPathInfo.
#include <QTimer>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "pm/services.h"

extern char** environ;

namespace {

// Started children are reaped here, never by a process-wide SIGCHLD handler that would take
// the children of other parts of the program.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void Reap() {
  std::erase_if(Children(), [](pid_t pid) {
    int status;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void WatchChildren() {
  static QTimer* timer = nullptr;
  if (!timer) {
    timer = new QTimer;
    timer->setInterval(250);
    QObject::connect(timer, &QTimer::timeout, [] {
      Reap();
      if (Children().empty()) timer->stop();
    });
  }
  if (!timer->isActive()) timer->start();
}

// The strings of a PM argument block: name, zero, arguments, zero, zero.
std::vector<std::string> SplitArgs(PCSZ pArg) {
  std::vector<std::string> parts;
  if (!pArg) return parts;
  const char* p = pArg;
  while (*p && parts.size() < 2) {
    parts.emplace_back(p);
    p += parts.back().size() + 1;
  }
  return parts;
}

std::vector<char*> EnvironmentOf(PCSZ pEnv, std::vector<std::string>& storage) {
  std::vector<char*> env;
  if (!pEnv) {
    for (char** e = environ; e && *e; ++e) env.push_back(*e);
  } else {
    for (const char* p = pEnv; *p; p += std::strlen(p) + 1) storage.emplace_back(p);
    for (auto& s : storage) env.push_back(s.data());
  }
  env.push_back(nullptr);
  return env;
}

}  // namespace

APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes,
                  PCSZ pName) {
  Reap();
  if (!pName || !*pName) return ERROR_FILE_NOT_FOUND;
  if (pObjname && cbObjname > 0) pObjname[0] = 0;
  std::vector<std::string> parts = SplitArgs(pArg);
  std::string argv0 = parts.empty() ? std::string(pName) : parts[0];
  std::vector<char*> argv{argv0.data()};
  // The argument text is one argument, exactly as given: nothing splits or quotes it.
  if (parts.size() > 1 && !parts[1].empty()) argv.push_back(parts[1].data());
  argv.push_back(nullptr);
  std::vector<std::string> envStorage;
  std::vector<char*> env = EnvironmentOf(pEnv, envStorage);

  // A name without "/" is looked up along PATH only, never in the current directory first:
  // a program of that name lying there must not be the one started.
  pid_t pid = 0;
  int rc = std::strchr(pName, '/') ? posix_spawn(&pid, pName, nullptr, nullptr, argv.data(), env.data())
                                   : posix_spawnp(&pid, pName, nullptr, nullptr, argv.data(), env.data());
  if (rc != 0) {
    if (pObjname && cbObjname > 0) {
      std::strncpy(pObjname, pName, static_cast<std::size_t>(cbObjname) - 1);
      pObjname[cbObjname - 1] = 0;
    }
    return rc == ENOENT ? ERROR_FILE_NOT_FOUND : rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_INVALID_FUNCTION;
  }
  if (execFlag == EXEC_SYNC) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (pRes) {
      pRes->codeTerminate = WIFEXITED(status) ? 0 : 1;
      pRes->codeResult = WIFEXITED(status) ? static_cast<ULONG>(WEXITSTATUS(status)) : 0;
    }
    return NO_ERROR;
  }
  if (pRes) {
    pRes->codeTerminate = static_cast<ULONG>(pid);
    pRes->codeResult = 0;
  }
  Children().push_back(pid);
  WatchChildren();
  return NO_ERROR;
}

APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf) {
  if (!pszPathName || !pInfoBuf) return ERROR_INVALID_PARAMETER;
  if (ulInfoLevel != FIL_QUERYFULLNAME) return ERROR_INVALID_FUNCTION;
  std::string path = pszPathName;
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  std::string full;
  if (char* real = realpath(path.c_str(), nullptr)) {
    full = real;
    std::free(real);
  } else {
    // A name that does not exist yet is still made absolute.
    if (path[0] != '/') {
      char cwd[PATH_MAX];
      if (!getcwd(cwd, sizeof cwd)) return ERROR_PATH_NOT_FOUND;
      path = std::string(cwd) + "/" + path;
    }
    full = path;
  }
  if (full.size() + 1 > cbInfoBuf) return ERROR_BUFFER_OVERFLOW;
  std::memcpy(pInfoBuf, full.c_str(), full.size() + 1);
  return NO_ERROR;
}
