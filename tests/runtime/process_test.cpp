// What the runtime does to the process and to files that are not what they seem: core
// dumps off, pipes and devices refused, temporary files that cannot be swapped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/error.h"
#include "runtime/replacement_file.h"
#include "runtime/stream.h"
#include "runtime/system.h"

namespace {

namespace fs = std::filesystem;

// Runs body in a child process; its exit status, or 128 + the signal that ended it.
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(20);  // a body that blocks ends by SIGALRM instead of hanging the suite
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CoreDumps, SwitchedOffForGood) {
  const int status = InChild([] {
    // As a shell with "ulimit -c unlimited" would start the program.
    rlimit open{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_CORE, &open);
    open.rlim_cur = open.rlim_max;
    setrlimit(RLIMIT_CORE, &open);
    if (!tn::DisableCoreDumps()) return 1;
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    if (limit.rlim_cur != 0) return 2;
    if (limit.rlim_max != 0) return 3;  // or the program itself could raise it again
    if (prctl(PR_GET_DUMPABLE) != 0) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

class SpecialFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static std::string Text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(SpecialFiles, OnlyRegularFilesAreOpenedForReadingAndNothingBlocks) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_directory(Path("folder"));
  for (const std::string& name : {Path("pipe"), std::string("/dev/zero"), Path("folder")}) {
    SCOPED_TRACE(name);
    const int status = InChild([&] {
      try {
        tn::TFileStream file(name, tn::FileMode::OpenRead);
        return 1;
      } catch (const tn::EFOpenError& e) {
        return e.Message() == "Cannot open file " + name ? 0 : 2;
      }
    });
    EXPECT_EQ(status, 0);
  }
  std::ofstream(Path("plain")) << "bytes";
  tn::TFileStream file(Path("plain"), tn::FileMode::OpenRead);
  char buffer[8];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
}

TEST_F(SpecialFiles, AReplacementIsWrittenThroughItsOwnDescriptorAndPutInPlace) {
  std::ofstream(Path("keys.xml")) << "old";
  fs::permissions(Path("keys.xml"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
  {
    tn::TReplacementFile file(Path("keys.xml"));
    EXPECT_EQ(Text(Path("keys.xml")), "old");
    file.File().WriteText("new");
    file.Finish();
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_EQ(Text(Path("keys.xml")), "new");
  EXPECT_EQ(fs::status(Path("keys.xml")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Whoever can write to the directory swaps the temporary name between its creation and
// the rename: for a link to a file of their choice, or for a file of their own.
TEST_F(SpecialFiles, ASwappedTemporaryNameIsNeitherWrittenNorPutInPlace) {
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "symbolic link" : "other file");
    std::ofstream(Path("keys.xml")) << "old";
    std::ofstream(Path("victim")) << "victim";
    {
      tn::TReplacementFile file(Path("keys.xml"));
      const std::string temporary = file.TemporaryName();
      ASSERT_EQ(unlink(temporary.c_str()), 0);
      if (link)
        ASSERT_EQ(symlink(Path("victim").c_str(), temporary.c_str()), 0);
      else
        std::ofstream(temporary) << "planted";
      file.File().WriteText("secret text");
      file.Finish();
      EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(Text(Path("victim")), "victim");
    EXPECT_EQ(Text(Path("keys.xml")), "old");
    EXPECT_FALSE(fs::is_symlink(Path("keys.xml")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  }
}

TEST_F(SpecialFiles, AReplacementNeverCommittedLeavesNothing) {
  std::ofstream(Path("keys.xml")) << "old";
  {
    tn::TReplacementFile file(Path("keys.xml"));
    file.File().WriteText("half");
  }
  EXPECT_EQ(Text(Path("keys.xml")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  EXPECT_THROW(tn::TReplacementFile(Path("missing/keys.xml")), tn::EFCreateError);
}

// A run killed while it replaced the file leaves its hidden file; the next one removes
// it, and only it: never a file of a live process, of another file, or other than a
// regular file.
TEST_F(SpecialFiles, WhatAKilledReplacementLeftIsRemovedAndNothingElse) {
  std::ofstream(Path("keys.xml")) << "old";
  EXPECT_EQ(InChild([&] {
              tn::TReplacementFile file(Path("keys.xml"));
              file.File().WriteText("half of the secret text");
              kill(getpid(), SIGKILL);
              return 0;
            }),
            128 + SIGKILL);
  std::string stale;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().filename() != "keys.xml") stale = entry.path().filename();
  // Named by the process that made it.
  const std::string prefix = ".keys.xml.new.";
  ASSERT_EQ(stale.rfind(prefix, 0), 0u) << stale;
  const std::string deadPid = stale.substr(prefix.size(), stale.find('.', prefix.size()) - prefix.size());
  ASSERT_NE(deadPid, std::to_string(getpid()));
  ASSERT_EQ(kill(std::stoi(deadPid), 0), -1);
  const auto renamed = [&](const std::string& from, const std::string& to) {
    std::string name = stale;
    return name.replace(name.find(from), from.size(), to);
  };
  const std::string staleHold = renamed(".new.", ".old.");
  const std::string otherFiles = renamed(".keys.xml.", ".other.xml.");
  const std::string liveProcess = renamed("." + deadPid + ".", "." + std::to_string(getppid()) + ".");
  std::ofstream(dir_ / staleHold) << "old";
  std::ofstream(dir_ / otherFiles) << "other";
  std::ofstream(dir_ / liveProcess) << "being written";
  std::ofstream(Path("victim")) << "victim";
  fs::create_symlink(Path("victim"), dir_ / renamed(".new.", ".lnk."));
  tn::TReplacementFile ours(Path("keys.xml"));

  tn::RemoveStaleHiddenFiles(Path("keys.xml"));
  EXPECT_FALSE(fs::exists(dir_ / stale));
  EXPECT_FALSE(fs::exists(dir_ / staleHold));
  for (const std::string& kept :
       {otherFiles, liveProcess, renamed(".new.", ".lnk."), std::string("victim"), std::string("keys.xml")})
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / kept))) << kept;
  EXPECT_TRUE(fs::exists(ours.TemporaryName()));
  EXPECT_EQ(Text(Path("victim")), "victim");
}

}  // namespace
