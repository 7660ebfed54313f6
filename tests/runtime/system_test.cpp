/*
 * Exercises the runtime helpers in small groups: random bytes, wiping, file and path functions,
 * the command line and string conversion. There is no fixture; the file test makes and removes its
 * own directory under /tmp, and the command-line test sets parameters that the later calls read
 * back from the runtime's shared state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/system.h"

namespace {

TEST(Random, BytesDifferBetweenCalls) {
  unsigned char a[32] = {}, b[32] = {};
  tn::RandomBytes(a, sizeof a);
  tn::RandomBytes(b, sizeof b);
  // Two honest draws of 32 bytes agree with a chance of 2^-256, so equality means the buffers were
  // not filled.
  EXPECT_NE(std::string(reinterpret_cast<char*>(a), 32), std::string(reinterpret_cast<char*>(b), 32));
}

TEST(Wipe, ZeroesTheBytes) {
  std::string secret = "passphrase";
  tn::SecureWipe(secret);
  // "passphrase" has 10 letters and the length must stay 10: the bytes are overwritten, not
  // cleared away.
  EXPECT_EQ(secret, std::string(10, '\0'));
}

TEST(Files, ExistsMoveDelete) {
  char pattern[] = "/tmp/tn-files-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string a = dir + "/a", b = dir + "/b";
  std::ofstream(a) << "A";
  std::ofstream(b) << "B";
  EXPECT_TRUE(tn::FileExists(a));
  EXPECT_FALSE(tn::FileExists(dir));
  EXPECT_TRUE(tn::DirectoryExists(dir));
  EXPECT_TRUE(tn::MoveFileReplace(a, b));  // replaces the existing target
  EXPECT_FALSE(tn::FileExists(a));
  std::ifstream in(b);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "A");
  // The first move took a away, so a missing source must give false and leave b for the deletion
  // below.
  EXPECT_FALSE(tn::MoveFileReplace(a, b));
  EXPECT_TRUE(tn::DeleteFile(b));
  rmdir(dir.c_str());
}

TEST(Files, PathParts) {
  EXPECT_EQ(tn::ExtractFilePath("/home/u/keys.crp"), "/home/u/");
  EXPECT_EQ(tn::ExtractFileName("/home/u/keys.crp"), "keys.crp");
  EXPECT_EQ(tn::ExtractFilePath("keys.crp"), "");
  EXPECT_EQ(tn::ExpandFileName("/a/b/../c/./d"), "/a/c/d");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(tn::ExpandFileName("x.xml"), std::string(cwd) + "/x.xml");
}

TEST(CommandLine, ParamsAfterTheProgram) {
  const char* argv[] = {"tnpad", "my keys.crp", "ignored"};
  tn::SetCommandLine(3, argv);
  EXPECT_EQ(tn::ParamCount(), 2);
  EXPECT_EQ(tn::ParamStr(0), "tnpad");
  EXPECT_EQ(tn::ParamStr(1), "my keys.crp");
  EXPECT_EQ(tn::ParamStr(3), "");
}

TEST(Strings, UpperCaseTouchesOnlyAsciiLetters) {
  // The escape ends before z, which is no hexadecimal digit; byte 0xE4 must pass through
  // unchanged.
  EXPECT_EQ(tn::UpperCase("a.ico \xe4z"), "A.ICO \xe4Z");
  EXPECT_TRUE(tn::SameText("TRUE", "tRuE"));
  EXPECT_EQ(tn::StrToInt("-42"), -42);
  EXPECT_THROW(tn::StrToInt("4x"), tn::EConvertError);
  EXPECT_EQ(tn::OpenError("x.crp").Message(), "Cannot open file x.crp");
  EXPECT_EQ(tn::CreateError("y.xml").Message(), "Cannot create file y.xml");
}

}  // namespace
