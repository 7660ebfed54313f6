/*
 * Writes a new version of a file under a hidden name in the same directory and renames it over the
 * target. Bytes pass through a counting view and the writer, which may come from the save hook,
 * into the file. Finish has to run before Commit, because it needs the file that Commit closes.
 * Without a successful Commit the destructor removes the temporary file.
 */
#include "replacement_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "document/save_stream_hook.h"
#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {
namespace {

SaveStreamHook& Hook() {
  static SaveStreamHook hook;
  return hook;
}

// Forwards to a stream it does not own and adds up the bytes the stream accepted.
class TStreamView : public TStream {
 public:
  TStreamView(TStream& target, std::int64_t* accepted) : target_(target), accepted_(accepted) {}
  std::size_t Read(void* buffer, std::size_t count) override { return target_.Read(buffer, count); }
  std::size_t Write(const void* buffer, std::size_t count) override {
    const std::size_t n = target_.Write(buffer, count);
    // Adds what the target took, not what was asked: a write of 10 bytes that stores 3 adds 3.
    if (accepted_) *accepted_ += static_cast<std::int64_t>(n);
    return n;
  }
  std::int64_t Position() const override { return target_.Position(); }
  void SetPosition(std::int64_t position) override { target_.SetPosition(position); }
  std::int64_t Size() const override { return target_.Size(); }

 private:
  TStream& target_;
  std::int64_t* accepted_;
};

// Syncing the directory makes the rename itself durable, not only the file's contents. A directory
// that cannot be opened is passed over.
void SyncDirectoryOf(const std::string& fileName) {
  const std::string directory = ExtractFilePath(fileName);
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetSaveStreamHook(SaveStreamHook hook) { Hook() = std::move(hook); }

std::string ResolveTargetName(const std::string& fileName) {
  // Link by link, so that a link to a file not written yet leads to where it will be.
  std::string name = fileName;
  // The limit ends a circle of links; the name first given is then returned.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target - 1);
    if (length <= 0) return name;
    const std::string next(target, static_cast<std::size_t>(length));
    // A relative link counts from the link's own directory: "/a/k" pointing to "b/k" leads to
    // "/a/b/k".
    name = next[0] == '/' ? next : ExtractFilePath(name) + next;
  }
  return fileName;
}

TReplacementFile::TReplacementFile(const std::string& fileName) : fileName_(fileName) {
  // "/d/keys" gives "/d/.keys.XXXXXX", whose X's mkostemp fills in. The same directory keeps the
  // later rename within one file system.
  temporaryName_ = ExtractFilePath(fileName) + "." + ExtractFileName(fileName) + ".XXXXXX";
  // mkostemp makes the file with mode 0600 and O_EXCL: nobody else's file is reused.
  const int fd = ::mkostemp(temporaryName_.data(), O_CLOEXEC);
  if (fd < 0) throw CreateError(fileName);
  ::close(fd);
  try {
    file_ = std::make_unique<TFileStream>(temporaryName_, FileMode::Create, 0600);
    const SaveStreamHook& hook = Hook();
    writer_ = hook ? hook(fileName, *file_) : std::make_unique<TStreamView>(*file_, nullptr);
    stream_ = std::make_unique<TStreamView>(*writer_, &accepted_);
  } catch (...) {
    ::unlink(temporaryName_.c_str());
    throw;
  }
}

TReplacementFile::~TReplacementFile() {
  // From the outside in, since each stream refers to the one below it.
  stream_.reset();
  writer_.reset();
  file_.reset();
  if (!committed_) ::unlink(temporaryName_.c_str());
}

TStream& TReplacementFile::Stream() { return *stream_; }

std::unique_ptr<TStream> TReplacementFile::TakeView() {
  // Shares the byte count with Stream(), so Finish covers both. The view must not be used after
  // Commit, which destroys the writer it refers to.
  return std::make_unique<TStreamView>(*writer_, &accepted_);
}

void TReplacementFile::Finish() {
  file_->Flush();
  // Holds only for bytes written once from front to back: 100 bytes with 10 of them rewritten
  // count as 110 against a size of 100, and raise the error.
  if (file_->Size() != accepted_) throw EWriteError();
}

bool TReplacementFile::Commit() {
  stream_.reset();
  writer_.reset();
  file_.reset();
  if (!MoveFileReplace(temporaryName_, fileName_)) return false;
  // Set only after the rename, so that a failed one leaves the temporary file to the destructor.
  committed_ = true;
  SyncDirectoryOf(fileName_);
  return true;
}

}  // namespace tn
