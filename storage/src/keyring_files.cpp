#include "storage/keyring_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/error.h"
#include "runtime/replacement_file.h"
#include "runtime/stream.h"
#include "runtime/system.h"

namespace tn {

std::string KeyRingBaseName(const std::string& fileName) {
  const std::string::size_type nameStart = fileName.rfind('/') + 1;  // npos + 1 == 0
  const std::string::size_type dot = fileName.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) return fileName;
  return fileName.substr(0, dot);
}

std::string BackupFileName(const std::string& fileName, int generation) {
  return ExpandFileName(KeyRingBaseName(fileName) + ".BK" + std::to_string(generation));
}

namespace {

constexpr mode_t kOwnerOnly = 0600;

// The pattern with its trailing "XXXXXX" made random, as mkostemp would.
std::string RandomName(const std::string& pattern) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = pattern;
  const std::size_t start = name.rfind("XXXXXX");
  unsigned char bytes[6];
  RandomBytes(bytes, sizeof bytes);
  for (std::size_t i = 0; i < sizeof bytes; ++i) name[start + i] = letters[bytes[i] % (sizeof letters - 1)];
  return name;
}

// A copy of the file under a new name of its own, on the disk before it counts.
bool CopyTo(const std::string& from, const std::string& pattern, std::string& copyName) {
  std::string name = pattern;
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool copied = false;
  try {
    TFileStream target(fd, name);  // closes the descriptor on every way out
    TFileStream source(from, FileMode::OpenRead);
    target.CopyFrom(source);  // wipes its piece of the text
    target.Flush();
    copied = true;
  } catch (const Exception&) {
  }
  if (!copied) {
    ::unlink(name.c_str());
    return false;
  }
  copyName = name;
  return true;
}

void MakeOwnerOnly(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != kOwnerOnly)
    ::fchmod(fd, kOwnerOnly);
  ::close(fd);
}

}  // namespace

TBackupHold::TBackupHold(const std::string& fileName) : fileName_(fileName) {
  const std::string current = ExpandFileName(fileName);
  struct stat info {};
  if (::lstat(current.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::string pattern = HiddenFilePattern(current, "old");
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string name = RandomName(pattern);
    if (::link(current.c_str(), name.c_str()) == 0) {
      holdName_ = name;
      return;
    }
    if (errno != EEXIST) break;
  }
  CopyTo(current, pattern, holdName_);
}

TBackupHold::~TBackupHold() {
  if (Holds()) ::unlink(holdName_.c_str());
}

void TBackupHold::Rotate() {
  if (!Holds()) return;
  // A backup opened as the key ring (keys.BK2) is not moved on as one of its own backups:
  // the generations below it stay, and its previous version goes one generation older.
  int first = 1;
  for (int generation = 1; generation <= BackupGenerations; ++generation)
    if (BackupFileName(fileName_, generation) == ExpandFileName(fileName_)) first = generation + 1;
  if (first > BackupGenerations) return;  // no older generation to keep it in
  for (int generation = BackupGenerations - 1; generation >= first; --generation) {
    const std::string source = BackupFileName(fileName_, generation);
    if (FileExists(source)) MoveFileReplace(source, BackupFileName(fileName_, generation + 1));
  }
  // A link shares the mode of the key ring it was, which may have been 0644.
  MakeOwnerOnly(holdName_);
  const std::string firstBackup = BackupFileName(fileName_, first);
  if (MoveFileReplace(holdName_, firstBackup)) holdName_.clear();
  SyncDirectoryOf(firstBackup);
}

}  // namespace tn
