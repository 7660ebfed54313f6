#pragma once
// The temporary file a save writes, with the test hook of save_stream_hook.h in front of
// it and a count of the bytes that reached it, so that a disk that drops bytes while
// claiming success is caught before the file replaces the key ring.
#include <memory>
#include <optional>
#include <string>

#include "storage/file_identity.h"
#include "runtime/replacement_file.h"
#include "runtime/stream.h"

namespace tn {

class TSaveFile {
 public:
  // EFCreateError when the temporary file cannot be made (no such directory, no right).
  explicit TSaveFile(const std::string& fileName);
  ~TSaveFile();
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // The stream to write through; it belongs to this object. A caller that must hand a
  // stream over (the container takes its stream) hands over a new view of it.
  TStream& Stream();
  std::unique_ptr<TStream> TakeView();

  // Flushes the temporary file to the disk and checks that every byte written through
  // the stream arrived; EWriteError otherwise.
  void Finish();
  // The finished file's identity, which it keeps in the target's place; ask before Commit.
  std::optional<FileIdentity> Identity();
  // Puts the finished file in the target's place; false, with the target untouched,
  // when that fails.
  bool Commit();

 private:
  TReplacementFile file_;
  std::unique_ptr<TStream> writer_;  // the file, or what the save hook put in front of it
  std::unique_ptr<TStream> stream_;  // counts what the writer accepted
  std::int64_t accepted_ = 0;
};

// The name the file stands for: a symbolic link is followed, so that saving through one
// replaces the file it points to and not the link.
std::string ResolveTargetName(const std::string& fileName);

}  // namespace tn
