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
#include <string_view>

#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr std::size_t kRandomPart = 6;

// A name's process id when it is one of the hidden names of the file called `name`.
std::optional<pid_t> OwnerOf(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + 2 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
      entry[name.size() + 1] != '.')
    return std::nullopt;
  entry.remove_prefix(name.size() + 2);
  const std::size_t kindEnd = entry.find('.');
  if (kindEnd == std::string_view::npos || kindEnd == 0) return std::nullopt;
  for (std::size_t i = 0; i < kindEnd; ++i)
    if (!std::islower(static_cast<unsigned char>(entry[i]))) return std::nullopt;
  entry.remove_prefix(kindEnd + 1);
  const std::size_t pidEnd = entry.find('.');
  if (pidEnd == std::string_view::npos || pidEnd == 0 || pidEnd > 9 || entry.size() - pidEnd - 1 != kRandomPart)
    return std::nullopt;
  pid_t pid = 0;
  for (std::size_t i = 0; i < pidEnd; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(entry[i]))) return std::nullopt;
    pid = pid * 10 + (entry[i] - '0');
  }
  return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

bool ProcessIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

bool IsReadOnlyForItsOwner(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

}  // namespace

std::string HiddenFilePattern(const std::string& fileName, const char* kind) {
  return ExtractFilePath(fileName) + "." + ExtractFileName(fileName) + "." + kind + "." +
         std::to_string(::getpid()) + "." + std::string(kRandomPart, 'X');
}

void RemoveStaleHiddenFiles(const std::string& fileName) {
  const std::string name = ExtractFileName(fileName);
  if (name.empty()) return;
  const std::string path = ExtractFilePath(fileName);
  const int directory = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  // Listed into a buffer of its own, not the heap: this runs beside the key ring's secrets,
  // and a heap block it gave back could carry whatever the block held before.
  alignas(dirent64) char entries[8192];
  for (ssize_t length; (length = ::getdents64(directory, entries, sizeof entries)) > 0;) {
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const std::optional<pid_t> owner = OwnerOf(entry->d_name, name);
      if (!owner || !ProcessIsGone(*owner)) continue;
      struct stat info {};
      if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
          info.st_uid == ::geteuid())
        ::unlinkat(directory, entry->d_name, 0);
    }
  }
  ::close(directory);
}

TReplacementFile::TReplacementFile(const std::string& fileName) : fileName_(fileName) {
  // What a killed run left beside the file, its text in the clear perhaps, goes before this
  // run writes its own.
  RemoveStaleHiddenFiles(fileName);
  // Renaming over it would replace a file its owner protected, root's runs included.
  if (IsReadOnlyForItsOwner(fileName)) throw CreateError(fileName);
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
