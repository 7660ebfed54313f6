#include "storage/keyring_lock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/system.h"
#include "storage/replacement_file.h"

namespace tn {

namespace {

struct Holder {
  long pid = 0;
  std::string host;
};

Holder ReadHolder(int fd) {
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0 && text.size() < 4096)
    text.append(buffer, static_cast<std::size_t>(n));
  Holder holder;
  const auto newline = text.find('\n');
  holder.pid = std::strtol(text.substr(0, newline).c_str(), nullptr, 10);
  if (newline != std::string::npos) {
    holder.host = text.substr(newline + 1);
    holder.host = holder.host.substr(0, holder.host.find('\n'));
  }
  return holder;
}

bool WriteHolder(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n" + LockHostName() + "\n";
  return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
         ::fsync(fd) == 0;
}

bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Whether fd is still the file that the name points at (a taker-over may have replaced it).
bool StillNamed(int fd, const std::string& fileName) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(fileName.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

std::string LockHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

std::string KeyRingLock::LockFileName(const std::string& keyRingFile) {
  return ExtractFilePath(keyRingFile) + "." + ExtractFileName(keyRingFile) + ".lock";
}

KeyRingLock KeyRingLock::Acquire(const std::string& keyRingFile) {
  KeyRingLock lock;
  // Beside the file a link leads to, so that a run through the link and one on the file
  // itself meet at the same lock.
  lock.fileName_ = LockFileName(ResolveTargetName(keyRingFile));
  const char* name = lock.fileName_.c_str();
  // A few rounds: between looking and taking, another program may create, take over or
  // remove the file.
  for (int round = 0; round < 5; ++round) {
    int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool created = fd >= 0;
    if (!created) {
      if (errno != EEXIST) {
        lock.error_ = std::strerror(errno);
        return lock;
      }
      fd = ::open(name, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) {
        if (errno == ENOENT) continue;  // removed meanwhile
        lock.error_ = std::strerror(errno);
        return lock;
      }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const Holder holder = ReadHolder(fd);
      ::close(fd);
      if (created) continue;  // taken over in the moment before our own lock: look again
      lock.state_ = State::HeldElsewhere;
      lock.holderPid_ = holder.pid;
      lock.holderHost_ = holder.host;
      return lock;
    }
    if (!StillNamed(fd, lock.fileName_)) {
      ::close(fd);
      continue;
    }
    if (!created) {
      const Holder holder = ReadHolder(fd);
      const bool otherHost = !holder.host.empty() && holder.host != LockHostName();
      const bool otherLive = holder.pid != ::getpid() && ProcessAlive(holder.pid);
      if (otherHost || otherLive) {
        ::close(fd);
        lock.state_ = State::HeldElsewhere;
        lock.holderPid_ = holder.pid;
        lock.holderHost_ = holder.host;
        return lock;
      }
    }
    if (!WriteHolder(fd)) {
      lock.error_ = std::strerror(errno);
      if (created) ::unlink(name);
      ::close(fd);
      return lock;
    }
    lock.fd_ = fd;
    lock.state_ = created ? State::Held : State::TakenOver;
    lock.holderPid_ = ::getpid();
    lock.holderHost_ = LockHostName();
    return lock;
  }
  lock.error_ = "the lock file kept changing";
  return lock;
}

KeyRingLock::KeyRingLock(KeyRingLock&& other) noexcept { *this = std::move(other); }

KeyRingLock& KeyRingLock::operator=(KeyRingLock&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = other.state_;
    fd_ = other.fd_;
    holderPid_ = other.holderPid_;
    holderHost_ = std::move(other.holderHost_);
    error_ = std::move(other.error_);
    fileName_ = std::move(other.fileName_);
    other.fd_ = -1;
    other.state_ = State::Unavailable;
  }
  return *this;
}

KeyRingLock::~KeyRingLock() { Release(); }

void KeyRingLock::Release() {
  if (fd_ < 0) return;
  // Unlinking while still holding the advisory lock, so no one takes the file meanwhile.
  if (StillNamed(fd_, fileName_)) ::unlink(fileName_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tn
