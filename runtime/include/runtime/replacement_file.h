#pragma once
// A new version of a file, written beside it under a temporary name (owner-only, whatever
// the umask) through the descriptor that created that name, and put in the file's place
// only once all of it is on the disk. Until then the old file is untouched; a version
// that is never committed is removed.
#include <memory>
#include <string>

#include "runtime/stream.h"

namespace tn {

class TReplacementFile {
 public:
  // EFCreateError with fileName when the temporary file cannot be made.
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
