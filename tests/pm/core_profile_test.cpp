// Profiles: texts and numbers by application and key, defaults for what is missing,
// texts cut to the buffer, keys removed, and the file written only on closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pm/profile.h"

namespace {

// Runs the profile calls on a file in a fresh temporary directory for each test and checks what
// queries return as well as when the file appears. Writes go through an open handle and reach the
// disk at closing, so the first test opens the same path twice: once to write, once to read back
// through a new handle. The second test needs no file, as it covers missing names and a handle
// that was never opened.
class PmProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/pm-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Nothing here creates "sub", so closing the profile has to make the folder as well as the
    // file.
    file_ = (dir_ / "sub" / "test.conf").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The returned length counts the final zero: "Küche & Co" is 11 bytes in UTF-8, so n is 12 and
  // the text is the first 11. The buffer starts full of 'x', so a zero at n - 1 was put there by
  // the call. n must be at least 1, even for an empty text.
  static std::string Query(HINI ini, const char* app, const char* key, const char* fallback, ULONG size = 64) {
    std::string buffer(size, 'x');
    const ULONG n = PrfQueryProfileString(ini, app, key, fallback, buffer.data(), size);
    EXPECT_EQ(buffer[n - 1], '\0');
    return buffer.substr(0, n - 1);
  }
  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(PmProfileTest, WrittenOnCloseAndReadBack) {
  HINI ini = PrfOpenProfile(0, file_.c_str());
  ASSERT_NE(ini, 0u);
  EXPECT_TRUE(PrfWriteProfileString(ini, "Window", "Title", "Küche & Co"));
  // The spaces are deliberate: the number is expected back as 640 all the same.
  EXPECT_TRUE(PrfWriteProfileString(ini, "Window", "Width", " 640 "));
  EXPECT_TRUE(PrfWriteProfileString(ini, "Window", "Gone", "soon"));
  EXPECT_TRUE(PrfWriteProfileString(ini, "Window", "Gone", nullptr));
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_TRUE(PrfCloseProfile(ini));
  EXPECT_FALSE(PrfCloseProfile(ini));  // a handle closes once

  ini = PrfOpenProfile(0, file_.c_str());
  EXPECT_EQ(Query(ini, "Window", "Title", "none"), "Küche & Co");
  EXPECT_EQ(PrfQueryProfileInt(ini, "Window", "Width", 1), 640);
  EXPECT_EQ(Query(ini, "Window", "Gone", "default"), "default");
  EXPECT_EQ(PrfQueryProfileInt(ini, "Window", "Title", 7), 7);  // no number
  EXPECT_EQ(PrfQueryProfileInt(ini, "Other", "Width", -2), -2);
  EXPECT_EQ(Query(ini, "Window", "Title", "", 5), "Küc");  // 4 bytes and the zero
  PrfCloseProfile(ini);
}

TEST_F(PmProfileTest, NoNameNoProfileAndUnknownHandlesGiveDefaults) {
  EXPECT_EQ(PrfOpenProfile(0, ""), 0u);
  EXPECT_EQ(PrfOpenProfile(0, nullptr), 0u);
  EXPECT_EQ(Query(12345, "A", "B", "fallback"), "fallback");
  EXPECT_EQ(PrfQueryProfileInt(12345, "A", "B", 9), 9);
  EXPECT_FALSE(PrfWriteProfileString(12345, "A", "B", "c"));
}

}  // namespace
