#include "storage/keyring_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using State = tn::KeyRingLock::State;

class KeyRingLockTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    keyRing_ = (dir_ / "keys.crp").string();
    lockFile_ = (dir_ / ".keys.crp.lock").string();
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }

  std::string LockText() const {
    std::ifstream in(lockFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteLock(const std::string& text) const { std::ofstream(lockFile_) << text; }
  static std::string Ours() { return std::to_string(::getpid()) + "\n" + tn::LockHostName() + "\n"; }

  // Another process that takes the lock and keeps it until it is killed.
  void StartHolder() {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      tn::KeyRingLock lock = tn::KeyRingLock::Acquire(keyRing_);
      const char owned = lock.Owned() ? 'y' : 'n';
      (void)!::write(ready[1], &owned, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char owned = 0;
    ASSERT_EQ(::read(ready[0], &owned, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(owned, 'y');
  }
  // The holder dies without a chance to clean up, the way a crash ends it.
  void KillHolder() {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }

  std::filesystem::path dir_;
  std::string keyRing_, lockFile_;
  pid_t child_ = -1;
};

TEST_F(KeyRingLockTest, NamedAfterTheKeyRingBesideIt) {
  EXPECT_EQ(tn::KeyRingLock::LockFileName("/a/b/keys.crp"), "/a/b/.keys.crp.lock");
  EXPECT_EQ(tn::KeyRingLock::LockFileName("keys.xml"), ".keys.xml.lock");
}

TEST_F(KeyRingLockTest, HoldsPidAndHostAndGoesAwayOnRelease) {
  {
    tn::KeyRingLock lock = tn::KeyRingLock::Acquire(keyRing_);
    ASSERT_EQ(lock.GetState(), State::Held) << lock.Error();
    EXPECT_EQ(LockText(), Ours());
    EXPECT_EQ(std::filesystem::status(lockFile_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    tn::KeyRingLock moved = std::move(lock);
    EXPECT_TRUE(std::filesystem::exists(lockFile_));
  }
  EXPECT_FALSE(std::filesystem::exists(lockFile_));
  // And it can be taken again at once.
  EXPECT_EQ(tn::KeyRingLock::Acquire(keyRing_).GetState(), State::Held);
}

// Two processes on one key ring: the second is told who holds it and changes nothing;
// once the first is gone without removing its lock, the next one takes the lock over.
TEST_F(KeyRingLockTest, SecondProcessIsRefusedUntilTheFirstIsGone) {
  StartHolder();
  const std::string holderText = LockText();
  tn::KeyRingLock second = tn::KeyRingLock::Acquire(keyRing_);
  EXPECT_EQ(second.GetState(), State::HeldElsewhere);
  EXPECT_EQ(second.HolderPid(), child_);
  EXPECT_EQ(second.HolderHost(), tn::LockHostName());
  second.Release();
  EXPECT_EQ(LockText(), holderText);

  KillHolder();
  tn::KeyRingLock next = tn::KeyRingLock::Acquire(keyRing_);
  EXPECT_EQ(next.GetState(), State::TakenOver);
  EXPECT_EQ(LockText(), Ours());
}

// Within one process too, a second lock on the same key ring is refused.
TEST_F(KeyRingLockTest, SecondLockOfTheSameProcessIsRefused) {
  tn::KeyRingLock first = tn::KeyRingLock::Acquire(keyRing_);
  ASSERT_TRUE(first.Owned());
  EXPECT_EQ(tn::KeyRingLock::Acquire(keyRing_).GetState(), State::HeldElsewhere);
  EXPECT_EQ(LockText(), Ours());
}

// A key ring reached through a symbolic link is the file it leads to: a run on the link and
// a run on the file must not both think they hold it, whether the file is there or not yet.
TEST_F(KeyRingLockTest, ALinkIsLockedAsTheFileItLeadsTo) {
  const std::filesystem::path link = dir_ / "link.crp";
  std::filesystem::create_symlink("keys.crp", link);
  for (const bool fileThere : {false, true}) {
    if (fileThere) std::ofstream(keyRing_) << "key ring";
    StartHolder();
    EXPECT_EQ(tn::KeyRingLock::Acquire(link.string()).GetState(), State::HeldElsewhere) << fileThere;
    EXPECT_FALSE(std::filesystem::exists(dir_ / ".link.crp.lock")) << fileThere;
    KillHolder();
    child_ = -1;
    {
      tn::KeyRingLock throughLink = tn::KeyRingLock::Acquire(link.string());
      EXPECT_TRUE(throughLink.Owned()) << fileThere;
      EXPECT_EQ(tn::KeyRingLock::Acquire(keyRing_).GetState(), State::HeldElsewhere) << fileThere;
    }
    EXPECT_FALSE(std::filesystem::exists(lockFile_)) << fileThere;
  }
}

// Lock files left behind: taken over when their holder is known gone, kept otherwise.
TEST_F(KeyRingLockTest, LeftLockFiles) {
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string host = tn::LockHostName();
  struct Case {
    std::string text;
    State expected;
  };
  const Case cases[] = {
      {std::to_string(gone) + "\n" + host + "\n", State::TakenOver},  // its process is gone
      {"", State::TakenOver},                                         // died before writing it
      {std::to_string(::getppid()) + "\n" + host + "\n", State::HeldElsewhere},  // alive here
      {std::to_string(gone) + "\nsome-other-host\n", State::HeldElsewhere},     // cannot tell
  };
  for (const Case& c : cases) {
    WriteLock(c.text);
    {
      tn::KeyRingLock lock = tn::KeyRingLock::Acquire(keyRing_);
      EXPECT_EQ(lock.GetState(), c.expected) << c.text;
      EXPECT_EQ(LockText(), c.expected == State::TakenOver ? Ours() : c.text);
    }
    EXPECT_EQ(std::filesystem::exists(lockFile_), c.expected != State::TakenOver) << c.text;
  }
}

TEST_F(KeyRingLockTest, NoFolderNoLock) {
  tn::KeyRingLock lock = tn::KeyRingLock::Acquire((dir_ / "missing" / "keys.crp").string());
  EXPECT_EQ(lock.GetState(), State::Unavailable);
  EXPECT_FALSE(lock.Error().empty());
  EXPECT_FALSE(lock.Owned());
}

}  // namespace
