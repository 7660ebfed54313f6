/*
 * Moves bytes to and from files and memory through the common TStream calls. Read and Write report
 * how many bytes they managed, and ReadBuffer and WriteBuffer turn a shortfall into an exception.
 * TFileStream owns a descriptor and closes it when destroyed. TMemoryStream keeps its bytes in a
 * string and wipes them before the buffer is freed, shrunk or replaced.
 */
#include "runtime/stream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  // A short read is not yet an error: the loop asks again, and only a read of nothing means the
  // data ended too early.
  while (done < count) {
    std::size_t n = Read(bytes + done, count - done);
    if (n == 0) throw EReadError();
    done += n;
  }
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

std::int64_t TStream::CopyFrom(TStream& source) {
  char chunk[8192];
  std::int64_t total = 0;
  for (;;) {
    std::size_t n = source.Read(chunk, sizeof chunk);
    if (n == 0) break;
    WriteBuffer(chunk, n);
    total += static_cast<std::int64_t>(n);
  }
  SecureWipe(chunk, sizeof chunk);
  return total;
}

TFileStream::TFileStream(const std::string& fileName, FileMode mode, unsigned permissions)
    : fileName_(fileName) {
  if (mode == FileMode::OpenRead) {
    // Without O_NONBLOCK the open of a named pipe waits for a writer for ever.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    // The type is checked on the open descriptor, so it is that of the very file being read.
    // Non-blocking mode is then switched off again. Closing must happen here, since no destructor
    // runs for a constructor that throws.
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
                     ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0)) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) throw OpenError(fileName);
  } else {
    fd_ = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
    if (fd_ < 0) throw CreateError(fileName);
  }
}

// Takes over the descriptor: the destructor closes it, so the caller must not.
TFileStream::TFileStream(int fd, const std::string& fileName) : fileName_(fileName), fd_(fd) {}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // End of file and errors both end the loop; the caller sees them as a smaller count.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::int64_t TFileStream::Position() const { return ::lseek(fd_, 0, SEEK_CUR); }

void TFileStream::SetPosition(std::int64_t position) {
  if (::lseek(fd_, position, SEEK_SET) < 0) throw EReadError();
}

std::int64_t TFileStream::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return 0;
  return info.st_size;
}

void TFileStream::Flush() {
  if (::fsync(fd_) != 0) throw EWriteError();
}

TMemoryStream::~TMemoryStream() { Wipe(); }

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  if (position_ >= Size()) return 0;
  std::size_t n = std::min<std::size_t>(count, data_.size() - static_cast<std::size_t>(position_));
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

void TMemoryStream::Reserve(std::size_t size) {
  if (size <= data_.capacity()) return;
  // Grown by hand: std::string would give the old buffer, which may hold plain text,
  // back unwiped.
  std::string grown;
  // At least doubling the capacity keeps many small writes from copying the whole content each
  // time.
  grown.reserve(std::max(size, data_.capacity() * 2));
  grown.assign(data_);
  // Wiping comes after the copy, which still needs the old bytes, and before the swap, after which
  // the old buffer is freed with grown.
  Wipe();
  data_.swap(grown);
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  auto end = static_cast<std::size_t>(position_) + count;
  // Must precede the resize, which would otherwise reallocate and free the old buffer unwiped.
  Reserve(end);
  // Writing past the end fills the gap with zeros: at position 10 of a 4-byte stream, bytes 4 to 9
  // become zero.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ = static_cast<std::int64_t>(end);
  return count;
}

void TMemoryStream::SetPosition(std::int64_t position) { position_ = std::max<std::int64_t>(0, position); }

void TMemoryStream::SetSize(std::size_t size) {
  // The tail is wiped while it still belongs to the string; after the resize, Wipe would no longer
  // reach it.
  if (size < data_.size()) WipeBeforeRelease(data_.data() + size, data_.size() - size);
  Reserve(size);
  data_.resize(size);
  // A position beyond the new end moves back to it.
  position_ = std::min<std::int64_t>(position_, static_cast<std::int64_t>(size));
}

void TMemoryStream::Clear() {
  Wipe();
  data_.clear();
  position_ = 0;
}

void TMemoryStream::Wipe() { WipeBeforeRelease(data_); }

}  // namespace tn
