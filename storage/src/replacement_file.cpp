/*
 * Saves a file through counting views, so that bytes lost on the way are noticed before the new
 * file takes its name. Data runs from a view through a writer, which a hook may supply, into the
 * underlying file. The caller writes, then calls Finish, then Commit.
 */
#include "storage/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "storage/save_stream_hook.h"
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

}  // namespace

void SetSaveStreamHook(SaveStreamHook hook) { Hook() = std::move(hook); }

std::string ResolveTargetName(const std::string& fileName) {
  // Link by link, so that a link to a file not written yet leads to where it will be.
  std::string name = fileName;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the length it returns bounds the name.
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target - 1);
    if (length <= 0) return name;
    const std::string next(target, static_cast<std::size_t>(length));
    // A relative target counts from the link's own directory: /a/keys leading to ../b/keys becomes
    // /a/../b/keys.
    name = next[0] == '/' ? next : ExtractFilePath(name) + next;
  }
  // Forty links without an end, as in a loop: the name is given back unresolved.
  return fileName;
}

TSaveFile::TSaveFile(const std::string& fileName) : file_(fileName) {
  const SaveStreamHook& hook = Hook();
  // No counter here: stream_ already counts, and a second count would double the total.
  writer_ = hook ? hook(fileName, file_.File()) : std::make_unique<TStreamView>(file_.File(), nullptr);
  stream_ = std::make_unique<TStreamView>(*writer_, &accepted_);
}

TSaveFile::~TSaveFile() {
  // stream_ refers to the writer, so it goes first.
  stream_.reset();
  writer_.reset();
}

TStream& TSaveFile::Stream() { return *stream_; }

// The view borrows the writer and the counter, so it must be gone before Commit or destruction.
std::unique_ptr<TStream> TSaveFile::TakeView() { return std::make_unique<TStreamView>(*writer_, &accepted_); }

void TSaveFile::Finish() {
  file_.Finish();
  // If 100 bytes were accepted and 60 are in the file, the save fails here. Bytes written twice at
  // one place would count twice as well.
  if (file_.File().Size() != accepted_) throw EWriteError();
}

std::optional<FileIdentity> TSaveFile::Identity() { return FileIdentityOf(file_.File().Handle()); }

bool TSaveFile::Commit() {
  stream_.reset();
  writer_.reset();
  return file_.Commit();
}

}  // namespace tn
