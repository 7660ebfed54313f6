/*
 * Replaces a file by way of a temporary one in the same directory, because rename is atomic only
 * within one file system. The bytes are written and synced before the rename, so the name leads to
 * either the old content or the complete new one. The directory is synced last, to make the rename
 * itself durable.
 */
#include "safe_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/error.h"
#include "runtime/system.h"

namespace tn {
namespace {

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Interrupted before any byte was written, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError();
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) throw EWriteError();
}

void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a failure here is not reported.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void ReplaceFileSafely(const std::string& fileName, const std::string& bytes) {
  const std::string directory = ExtractFilePath(fileName);
  std::string temporary = directory + "." + ExtractFileName(fileName) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600, whatever the umask
  if (fd < 0) throw CreateError(fileName);
  try {
    WriteAll(fd, bytes);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    throw EWriteError();
  }
  if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw CreateError(fileName);
  }
  SyncDirectory(directory.empty() ? "." : directory);
}

}  // namespace tn
