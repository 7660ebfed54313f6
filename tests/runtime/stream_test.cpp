/*
 * Checks the memory and file streams through the operations they share. Read may return fewer
 * bytes than asked, and 0 at the end, while ReadBuffer and WriteText turn a shortfall into an
 * exception. Reads and writes start at the current position and move it, so the tests set it
 * before reading again. File tests work in a temporary directory that is removed when the test
 * ends, and look at the result from outside the stream as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/error.h"
#include "runtime/stream.h"

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/tn-runtime-XXXXXX";
    // mkdtemp fills in the X's in place and returns the same array, so the string must copy it
    // before the constructor ends.
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string File(const char* name) const { return path + "/" + name; }
};

std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MemoryStream, ReadReturnsWhatIsLeftAndZeroAtTheEnd) {
  tn::TMemoryStream m(std::string("abcdef"));
  char buf[4];
  EXPECT_EQ(m.Read(buf, 4), 4u);
  EXPECT_EQ(m.Read(buf, 4), 2u);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(m.Read(buf, 4), 0u);
  // A position beyond the end is accepted, and reading there gives 0 bytes rather than an error.
  m.SetPosition(100);
  EXPECT_EQ(m.Read(buf, 4), 0u);
}

TEST(MemoryStream, WriteGrowsAndOverwritesAtThePosition) {
  tn::TMemoryStream m;
  m.WriteText("hello world");
  m.SetPosition(6);
  // Six bytes go over the five of "world", so the first five overwrite and the last one grows the
  // stream from 11 to 12.
  m.WriteText("there!");
  EXPECT_EQ(m.Bytes(), "hello there!");
  EXPECT_EQ(m.Size(), 12);
  // Shrinking also pulls the position back from 12 to the new end at 5.
  m.SetSize(5);
  EXPECT_EQ(m.Bytes(), "hello");
  EXPECT_EQ(m.Position(), 5);
}

TEST(Stream, ReadBufferRaisesTheReadErrorOnAShortRead) {
  tn::TMemoryStream m(std::string("1234"));
  char buf[5];
  try {
    m.ReadBuffer(buf, 5);
    FAIL() << "no error";
  } catch (const tn::EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
    EXPECT_STREQ(e.ClassName(), "EReadError");
  }
  // Rewinding makes the second read independent of where the failed one left the position; exactly
  // four bytes are there, so asking for four succeeds.
  m.SetPosition(0);
  EXPECT_NO_THROW(m.ReadBuffer(buf, 4));
}

TEST(FileStream, CreateTruncatesAndHonoursPermissions) {
  TempDir dir;
  std::string name = dir.File("a.bin");
  {
    tn::TFileStream f(name, tn::FileMode::Create, 0600);
    f.WriteText("a long first content");
  }
  {
    // The first content is 20 bytes long, so any of it left behind "short" would show in the size
    // and the text.
    tn::TFileStream f(name, tn::FileMode::Create, 0600);
    f.WriteText("short");
    f.Flush();
    EXPECT_EQ(f.Size(), 5);
  }
  EXPECT_EQ(Slurp(name), "short");
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions to compare.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  tn::TFileStream in(name, tn::FileMode::OpenRead);
  char buf[16];
  EXPECT_EQ(in.Read(buf, sizeof buf), 5u);
  EXPECT_EQ(in.Read(buf, sizeof buf), 0u);
  in.SetPosition(1);
  // Four of the five bytes remain after position 1, one too few.
  EXPECT_THROW(in.ReadBuffer(buf, 5), tn::EReadError);
}

TEST(FileStream, ErrorsNameTheFile) {
  TempDir dir;
  struct Case {
    std::string name;
    tn::FileMode mode;
    std::string message;
    const char* className;
  } cases[] = {
      {dir.File("missing"), tn::FileMode::OpenRead, "Cannot open file " + dir.File("missing"), "EFOpenError"},
      {dir.path, tn::FileMode::OpenRead, "Cannot open file " + dir.path, "EFOpenError"},
      {dir.File("no/such/dir"), tn::FileMode::Create, "Cannot create file " + dir.File("no/such/dir"),
       "EFCreateError"},
  };
  // Both error classes are caught through their common base, so ClassName has to tell them apart.
  // ADD_FAILURE, unlike FAIL, lets the remaining cases run.
  for (const Case& c : cases) {
    try {
      tn::TFileStream f(c.name, c.mode);
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const tn::EStreamError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.ClassName(), c.className);
    }
  }
}

TEST(FileStream, WriteBufferReportsAFullDisk) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // This device opens normally but refuses every write for lack of space, so the error must come
  // from writing.
  tn::TFileStream f("/dev/full", tn::FileMode::Create);
  try {
    f.WriteText("x");
    FAIL() << "no error";
  } catch (const tn::EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
}

TEST(Stream, CopyFromTakesEverythingFromThePosition) {
  std::string big(20000, 'x');
  // The differing last byte shows whether the tail was copied; from position 10, 20000 - 10 =
  // 19990 bytes are left.
  big[19999] = 'y';
  tn::TMemoryStream source(big), target;
  source.SetPosition(10);
  EXPECT_EQ(target.CopyFrom(source), 19990);
  EXPECT_EQ(target.Bytes(), big.substr(10));
}

}  // namespace
