#include <gtest/gtest.h>

#include "storage/keyring_files.h"
#include "runtime/system.h"

namespace tn {
namespace {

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
  EXPECT_EQ(BackupFileName("keys.crp", 3), ExpandFileName("keys.BK3"));
}

}  // namespace
}  // namespace tn
