/*
 * Wraps the Linux calls for random bytes, memory wiping, dump protection, files and paths, and
 * keeps a copy of the command line. Most failures come back as false or as the unchanged input;
 * RandomBytes throws instead, so its caller never goes on with a partly filled buffer.
 * SetCommandLine has to run before ParamCount and ParamStr have anything to report.
 */
#include "runtime/system.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"

namespace tn {

void RandomBytes(void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, hence the loop.
    ssize_t n = getrandom(bytes + done, count - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EOSError(std::string("No random bytes from the kernel: ") + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
}

namespace {
std::atomic<bool> wipingEnabled{true};
}  // namespace

void SecureWipe(void* buffer, std::size_t count) {
  if (buffer != nullptr && count != 0) explicit_bzero(buffer, count);
}

// The text keeps its length and reads as zero bytes afterwards; callers wanting it empty clear it
// themselves.
void SecureWipe(std::string& text) { SecureWipe(text.data(), text.size()); }

void WipeBeforeRelease(void* buffer, std::size_t count) {
  if (wipingEnabled.load(std::memory_order_relaxed)) SecureWipe(buffer, count);
}

void WipeBeforeRelease(std::string& text) { WipeBeforeRelease(text.data(), text.size()); }

void SetWipingForTest(bool enabled) { wipingEnabled.store(enabled); }

bool DisableCoreDumps() {
  // Sets the soft and the hard limit, so an unprivileged process cannot raise it again. The second
  // step is tried even when this one fails.
  const rlimit none{0, 0};
  const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
  // The limit alone does not stop a core_pattern pipe; not dumpable does.
  const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  return limited && undumpable;
}

bool FileExists(const std::string& fileName) {
  struct stat info {};
  // stat follows symbolic links, so a dangling link counts as missing. Anything but a directory
  // passes, a named pipe included.
  return ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MoveFileReplace(const std::string& from, const std::string& to) {
  // rename swaps the target in one step but fails across file systems, so both names must lie on
  // the same one.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool DeleteFile(const std::string& fileName) { return ::unlink(fileName.c_str()) == 0; }

bool SyncDirectoryOf(const std::string& fileName) {
  const std::string directory = ExtractFilePath(fileName);
  // A bare file name has no directory part and stands for the current directory.
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

std::string ExpandFileName(const std::string& fileName) {
  if (fileName.empty()) return fileName;
  std::string path = fileName;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return fileName;
    path = std::string(cwd) + "/" + path;
  }
  // Fold "." and ".." lexically: the file need not exist yet.
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      auto slash = out.rfind('/');
      // Drops the last folded component: "/a/b/../c" becomes "/a/c". At the root there is nothing
      // to drop, so "/../a" becomes "/a".
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (!part.empty() && part != ".") {
      out += '/';
      out += part;
    }
    i = j + 1;
  }
  if (out.empty()) out = "/";
  // Splitting loses a trailing slash, which is put back here: "/a/./b/" becomes "/a/b/".
  if (path.back() == '/' && out != "/") out += '/';
  return out;
}

std::string ExtractFilePath(const std::string& fileName) {
  auto slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& fileName) {
  auto slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

namespace {
std::vector<std::string>& Arguments() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void SetCommandLine(int argc, const char* const* argv) { Arguments().assign(argv, argv + argc); }

// Without the test, an unset command line would count as -1 arguments.
int ParamCount() { return Arguments().empty() ? 0 : static_cast<int>(Arguments().size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(Arguments().size())) return {};
  return Arguments()[static_cast<std::size_t>(index)];
}

}  // namespace tn
