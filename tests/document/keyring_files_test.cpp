/*
 * Checks how a key ring's name yields its base name and backup names, and how a file's contents
 * tell a plain key ring from an encrypted one. The two name tests work on path texts alone and
 * create no files. The last test makes a scratch directory, fills it case by case and removes it
 * at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/encrypted_file.h"
#include "storage/keyring_files.h"
#include "runtime/system.h"

namespace tn {
namespace {

// An extension starts at the last full stop after the last slash, unless that stop opens the name:
// ".keys.crp" loses ".crp", ".keys" loses nothing.
TEST(KeyRingFiles, BaseNameDropsOnlyTheLastExtensionOfTheFileName) {
  const struct {
    const char* name;
    const char* base;
  } cases[] = {
      {"/home/jan/keys.crp", "/home/jan/keys"},
      {"/home/jan/keys.2026.xml", "/home/jan/keys.2026"},  // two full stops
      {"/home/jan/keys", "/home/jan/keys"},                // no full stop
      {"/home/jan.d/keys", "/home/jan.d/keys"},            // a full stop in a folder only
      {"/home/jan/.keys", "/home/jan/.keys"},              // a hidden file's own name
      {"/home/jan/.keys.crp", "/home/jan/.keys"},
      {"keys.CRP", "keys"},
      {"keys.", "keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyRingBaseName(c.name), c.base);
  }
}

TEST(KeyRingFiles, BackupNamesAreFullPathsAndIgnoreTheExtension) {
  EXPECT_EQ(BackupFileName("/k/keys.crp", 1), "/k/keys.BK1");
  EXPECT_EQ(BackupFileName("/k/keys.xml", 1), "/k/keys.BK1");  // shared by both forms
  EXPECT_EQ(BackupFileName("/k/keys", 4), "/k/keys.BK4");
  EXPECT_EQ(BackupFileName("/k/a.b.c", 2), "/k/a.b.BK2");
  // A bare name is completed to a full path, so the expected value depends on the current
  // directory.
  EXPECT_EQ(BackupFileName("keys.crp", 3), ExpandFileName("keys.BK3"));
}

// By the first bytes alone: the name says nothing, and only a regular file with bytes in
// it is either kind.
TEST(KeyRingFiles, AKeyRingFileIsToldByItsFirstBytes) {
  // The process id keeps test programs running at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kind_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "folder.crp");
  // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe.crp").c_str(), 0600), 0);
  using K = KeyRingBytes;
  const struct {
    const char* name;
    const char* bytes;  // none: not written
    KeyRingBytes kind;
  } cases[] = {
      {"plain.xml", "<?xml version=\"1.0\"?>\n<TresnikData/>", K::Plain},
      {"plain.crp", "<?xml", K::Plain},
      {"sealed.xml", "\x8f\x01\x33\xc4\x10\x00\x7f\xee", K::Encrypted},
      {"strong.crp", "TNPADv2\n\x01\x02", K::Encrypted},
      {"short.xml", "<?x", K::Encrypted},
      {"upper.xml", "<?XML version", K::Encrypted},
      {"empty.crp", "", K::None},
      {"missing.crp", nullptr, K::None},
      {"folder.crp", nullptr, K::None},
      {"pipe.crp", nullptr, K::None},
  };
  // A null leaves the file missing, or the folder and pipe as made above, while "" creates an
  // empty file. The temporary stream closes at the end of its statement, so the bytes are in the
  // file before it is examined.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes) std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    EXPECT_EQ(KeyRingBytesOf((dir / c.name).string()), c.kind);
    EXPECT_EQ(HoldsEncryptedKeyRing((dir / c.name).string()), c.kind == K::Encrypted);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tn
