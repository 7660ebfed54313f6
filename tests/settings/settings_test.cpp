/*
 * Checks where the settings file lies, what loading gives for a missing or faulty file, and that
 * saving and loading agree. The fixture names a temporary folder in XDG_CONFIG_HOME, so the tests
 * load and save there. That variable belongs to the whole process, so SetUp sets it again before
 * each test.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using tn::TnSettings;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-settings-XXXXXX";
    // mkdtemp writes the unique name over the X's, so pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void WriteFile(const std::string& text) {
    std::filesystem::create_directories(dir_ / "tnpad");
    std::ofstream(tn::SettingsFileName()) << text;
  }

  std::filesystem::path dir_;
};

TEST_F(SettingsTest, KeptUnderXdgConfigHome) {
  EXPECT_EQ(tn::SettingsFileName(), (dir_ / "tnpad" / "tnpad.conf").string());
  // A relative path does not count, so the name falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  setenv("HOME", dir_.c_str(), 1);
  EXPECT_EQ(tn::SettingsFileName(), (dir_ / ".config" / "tnpad" / "tnpad.conf").string());
}

TEST_F(SettingsTest, WithoutAFileTheDefaults) {
  const TnSettings s = tn::LoadSettings();
  EXPECT_EQ(s, TnSettings{});
  EXPECT_EQ(s.ClipboardClearSeconds, 30);
  EXPECT_EQ(s.LockIdleMinutes, 5);
  EXPECT_TRUE(s.AutoSave && s.MaskPasswords);
  EXPECT_EQ(s.Generator.length, 24);
  EXPECT_FALSE(std::filesystem::exists(tn::SettingsFileName()));
}

// Every setting goes to the file and comes back; the folder is made on the way.
TEST_F(SettingsTest, SavedSettingsComeBack) {
  TnSettings s;
  s.LockIdleMinutes = 0;
  s.ClipboardClearSeconds = 45;
  s.AutoSave = false;
  s.ToolbarTexts = true;
  s.DefaultView = TnSettings::View::Icon;
  s.MaskPasswords = false;
  s.Generator = {true, 64, false, true, false, true, true, 9};
  ASSERT_TRUE(tn::SaveSettings(s));
  EXPECT_EQ(tn::LoadSettings(), s);
  TnSettings back = s;
  // Detail is also what an unknown view falls back to, so this second save shows that the stored
  // Icon is really replaced.
  back.DefaultView = TnSettings::View::Detail;
  ASSERT_TRUE(tn::SaveSettings(back));
  EXPECT_EQ(tn::LoadSettings(), back);
}

// What a hand-edited file gets wrong keeps the default, or the nearest value allowed.
TEST_F(SettingsTest, BadValuesInTheFile) {
  // Numbers out of range move to the nearest limit: -3 becomes 0, 1000 becomes 128, 2 words become
  // 4. Values that cannot be read, such as lots, maybe and gallery, give the default.
  WriteFile(
      "[Lock]\nIdleMinutes=-3\n[Clipboard]\nClearSeconds=lots\n[Saving]\nAutomatic=maybe\n"
      "[View]\nDefault=gallery\n[Generator]\nLength=1000\nWords=2\nLower=false\nUpper=false\n"
      "Digits=false\nSymbols=false\n");
  const TnSettings s = tn::LoadSettings();
  EXPECT_EQ(s.LockIdleMinutes, 0);
  EXPECT_EQ(s.ClipboardClearSeconds, 30);
  EXPECT_TRUE(s.AutoSave);
  EXPECT_EQ(s.DefaultView, TnSettings::View::Detail);
  EXPECT_EQ(s.Generator.length, 128);
  EXPECT_EQ(s.Generator.words, 4);
  EXPECT_TRUE(s.Generator.lower);  // no class at all: lower case
}

TEST_F(SettingsTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file under the folder's name stops its creation even for root, which missing
  // permissions would not.
  std::ofstream(dir_ / "tnpad") << "a file where the folder would go";
  EXPECT_FALSE(tn::SaveSettings(TnSettings{}));
}

}  // namespace
