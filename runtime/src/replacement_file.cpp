#include "runtime/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <optional>

#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr std::size_t kRandomPart = 6;

// A name's process id when it is one of the hidden names of the file called `name`.
std::optional<pid_t> OwnerOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::size_t at = prefix.size();
  const std::size_t kindEnd = entry.find('.', at);
  if (kindEnd == std::string::npos || kindEnd == at) return std::nullopt;
  for (std::size_t i = at; i < kindEnd; ++i)
    if (!std::islower(static_cast<unsigned char>(entry[i]))) return std::nullopt;
  at = kindEnd + 1;
  const std::size_t pidEnd = entry.find('.', at);
  if (pidEnd == std::string::npos || pidEnd == at || pidEnd - at > 9 || entry.size() - pidEnd - 1 != kRandomPart)
    return std::nullopt;
  pid_t pid = 0;
  for (std::size_t i = at; i < pidEnd; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(entry[i]))) return std::nullopt;
    pid = pid * 10 + (entry[i] - '0');
  }
  return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

bool ProcessIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string HiddenFilePattern(const std::string& fileName, const char* kind) {
  return ExtractFilePath(fileName) + "." + ExtractFileName(fileName) + "." + kind + "." +
         std::to_string(::getpid()) + "." + std::string(kRandomPart, 'X');
}

void RemoveStaleHiddenFiles(const std::string& fileName) {
  const std::string name = ExtractFileName(fileName);
  if (name.empty()) return;
  const std::string path = ExtractFilePath(fileName);
  DIR* directory = ::opendir(path.empty() ? "." : path.c_str());
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory)) {
    const std::optional<pid_t> owner = OwnerOf(entry->d_name, name);
    if (!owner || !ProcessIsGone(*owner)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
}

TReplacementFile::TReplacementFile(const std::string& fileName) : fileName_(fileName) {
  temporaryName_ = HiddenFilePattern(fileName, "new");
  // mkostemp creates with O_EXCL and mode 0600: no symbolic link is followed and nobody
  // else's file is reused; its descriptor is the only way the file is written.
  const int fd = ::mkostemp(temporaryName_.data(), O_CLOEXEC);
  if (fd < 0) throw CreateError(fileName);
  file_ = std::make_unique<TFileStream>(fd, temporaryName_);
}

TReplacementFile::~TReplacementFile() {
  file_.reset();
  if (!committed_) ::unlink(temporaryName_.c_str());
}

void TReplacementFile::Finish() { file_->Flush(); }

bool TReplacementFile::Commit() {
  struct stat ours {
  }, named{};
  if (::fstat(file_->Handle(), &ours) != 0 || ::lstat(temporaryName_.c_str(), &named) != 0 ||
      ours.st_dev != named.st_dev || ours.st_ino != named.st_ino)
    return false;
  if (!MoveFileReplace(temporaryName_, fileName_)) return false;
  committed_ = true;
  file_.reset();
  SyncDirectoryOf(fileName_);
  return true;
}

}  // namespace tn
