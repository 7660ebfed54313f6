/*
 * Sorts a file into one of three kinds by its first five bytes. What cannot be opened, is not a
 * regular file or yields no byte is None; a file of one to four bytes is Encrypted, even if it
 * holds just "<?x".
 */
#include "document/encrypted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tn {

KeyRingBytes KeyRingBytesOf(const std::string& fileName) {
  // Not blocking: a named pipe must not hang the question.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return KeyRingBytes::None;
  struct stat info {};
  char head[5] = {};
  std::size_t got = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // A single read may return fewer bytes than asked for.
    while (got < sizeof head) {
      const ssize_t n = ::read(fd, head + got, sizeof head - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  if (got == 0) return KeyRingBytes::None;
  return got == sizeof head && std::memcmp(head, "<?xml", sizeof head) == 0 ? KeyRingBytes::Plain
                                                                            : KeyRingBytes::Encrypted;
}

}  // namespace tn
