#pragma once
// A new version of a file, written beside it under a temporary name (owner-only, whatever
// the umask) through the descriptor that created that name, and put in the file's place
// only once all of it is on the disk. Until then the old file is untouched; a version
// that is never committed is removed.
#include <memory>
#include <string>

#include "runtime/stream.h"

namespace tn {

// The hidden files a process makes beside a file F while it replaces F are named
// "." + F's name + "." + kind + "." + the process id + "." + six random characters, in F's
// directory ("new" for a new version, "old" for the version it replaces). The process id
// tells whose a file is, so that one left behind by a run that was killed (SIGKILL, a power
// cut) can be told from one a live process is still writing.
// The name for mkostemp: it ends in "XXXXXX".
std::string HiddenFilePattern(const std::string& fileName, const char* kind);
// Removes F's hidden files whose process is gone: regular files of this user only, never
// one of a process that still runs (or whose id was taken by another).
void RemoveStaleHiddenFiles(const std::string& fileName);

class TReplacementFile {
 public:
  // Removes the file's stale hidden files first. EFCreateError with fileName when the
  // temporary file cannot be made, or when the file is there and its owner took away its
  // own right to write it.
  explicit TReplacementFile(const std::string& fileName);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  TFileStream& File() { return *file_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& TemporaryName() const { return temporaryName_; }

  // Forces the written bytes to the disk; EWriteError when that fails.
  void Finish();
  // Renames the finished file over the target and syncs the directory; false, with the
  // target untouched, when the rename fails or the temporary name no longer leads to
  // this file (someone who can write to the directory swapped it).
  bool Commit();

 private:
  std::string fileName_;
  std::string temporaryName_;
  std::unique_ptr<TFileStream> file_;
  bool committed_ = false;
};

}  // namespace tn
