#pragma once
// A new version of a file, written beside it under a temporary name (owner-only, whatever
// the umask) and put in its place only once all of it is on the disk. Until then the old
// file is untouched; a version that is never committed is removed.
#include <memory>
#include <string>

#include "runtime/stream.h"

namespace tn {

class TReplacementFile {
 public:
  // EFCreateError when the temporary file cannot be made (no such directory, no right).
  explicit TReplacementFile(const std::string& fileName);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  // The stream to write through; it belongs to this object. A caller that must hand a
  // stream over (the container takes its stream) hands over a new view of it.
  TStream& Stream();
  std::unique_ptr<TStream> TakeView();

  // Flushes the temporary file to the disk and checks that every byte written through
  // the stream arrived; EWriteError otherwise.
  void Finish();
  // Renames the finished file over the target; false when that fails.
  bool Commit();

 private:
  std::string fileName_;
  std::string temporaryName_;
  std::unique_ptr<TFileStream> file_;
  std::unique_ptr<TStream> writer_;  // the file, or what the save hook put in front of it
  std::unique_ptr<TStream> stream_;  // counts what the writer accepted
  std::int64_t accepted_ = 0;
  bool committed_ = false;
};

// The name the file stands for: a symbolic link is followed, so that saving through one
// replaces the file it points to and not the link.
std::string ResolveTargetName(const std::string& fileName);

}  // namespace tn
