#pragma once
// One program at a time per key ring: a lock file ".<name>.lock" beside the key ring,
// holding the process id and the host name of its holder. The holder also keeps an
// advisory lock on the file open, which the kernel drops when the process ends however it
// ends; that, and a holder on this host whose process is gone, make a lock stale, and a
// stale lock is taken over. A lock naming another host is never taken over.
#include <string>

namespace tn {

class KeyRingLock {
 public:
  enum class State {
    Held,           // created by us
    TakenOver,      // a stale lock, now ours
    HeldElsewhere,  // another program holds the key ring: HolderPid, HolderHost
    Unavailable,    // no lock could be made (a folder we cannot write): Error says why
  };

  // ".keys.crp.lock" beside "dir/keys.crp".
  static std::string LockFileName(const std::string& keyRingFile);

  // Takes the key ring's lock, or says who holds it; a key ring that is a symbolic link
  // is locked beside the file the link leads to.
  static KeyRingLock Acquire(const std::string& keyRingFile);

  KeyRingLock() = default;
  KeyRingLock(KeyRingLock&& other) noexcept;
  KeyRingLock& operator=(KeyRingLock&& other) noexcept;
  KeyRingLock(const KeyRingLock&) = delete;
  KeyRingLock& operator=(const KeyRingLock&) = delete;
  ~KeyRingLock();

  State GetState() const { return state_; }
  bool Owned() const { return state_ == State::Held || state_ == State::TakenOver; }
  long HolderPid() const { return holderPid_; }
  const std::string& HolderHost() const { return holderHost_; }
  const std::string& Error() const { return error_; }
  const std::string& FileName() const { return fileName_; }

  // Removes the lock file if it is still ours; the destructor does this too.
  void Release();

 private:
  State state_ = State::Unavailable;
  int fd_ = -1;
  long holderPid_ = 0;
  std::string holderHost_, error_, fileName_;
};

// This machine's host name, as a lock file records it.
std::string LockHostName();

}  // namespace tn
