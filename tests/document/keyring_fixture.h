// A key ring document in a directory of its own, which is also the current directory
// (where "NOW-WORK" goes) while a test runs, with the window layer up and the program's
// resources registered, so that the message boxes are shown and recorded.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/xml_doc.h"
#include "pm/pm.h"
#include "pm/testing.h"
#include "resources/resources.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace tn::testing_support {

namespace fs = std::filesystem;

inline std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline unsigned PermissionBits(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xFFFF;
}

// A small key ring whose one page is named after the version, so versions tell apart.
inline std::string KeyRingText(const std::string& version) {
  return "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"" + version +
         "\" info=\"Mail &amp; more\">\n    <Style Application=\"\">\n      <ColumnStyle>\n"
         "        <Column name=\"user\" order=\"3\" disp=\"TRUE\"/>\n      </ColumnStyle>\n"
         "    </Style>\n    <Item description=\"Mail\" user=\"user1\" password=\"p&lt;ss\" memo=\"a\nb\"/>\n"
         "  </Page>\n</TresnikData>\n";
}

class KeyRingDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-keyring-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previousDirectory_ = fs::current_path();
    fs::current_path(dir_);
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    RegisterResources();
    PmTestClearMessageBoxes();
  }
  void TearDown() override {
    PmTestClearMessageBoxes();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    fs::current_path(previousDirectory_);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Makes the document's tree the given version.
  static void SetVersion(TnXMLDocClass& doc, const std::string& version) {
    doc.Tree = ReadXmlText(KeyRingText(version), "<Test>");
  }
  // The name of the only page of a key ring file, read with the document's settings.
  static std::string VersionOf(const TnXMLDocClass& settings, const std::string& fileName) {
    TnXMLDocClass reader;
    reader.Encrypted = settings.Encrypted;
    reader.SetPassphrase(settings.Keys().Passphrase());
    if (!reader.Load(fileName)) return "<not loaded>";
    return reader.FirstPage() ? reader.FirstPage()->GetAttribute("name") : "<no page>";
  }
  // Names in the directory, sorted, to see that nothing was left behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The texts of the message boxes shown since the last call, each checked to be the
  // load and save flow's error box: "Error Message", style 0x46, one Cancel button.
  // The notice that a file is in the older format is no error box; it is counted apart.
  static std::vector<std::string> TakeErrorBoxes() {
    std::vector<std::string> texts;
    for (const PmTestMessageBox& box : PmTestMessageBoxes()) {
      if (box.title == "tnpad" && box.text.rfind("This key ring uses the older, weaker encryption", 0) == 0) {
        ++WeakFormatNotices;
        continue;
      }
      EXPECT_EQ(box.title, "Error Message");
      EXPECT_EQ(box.style, 0x46u);
      EXPECT_EQ(box.buttons, std::vector<std::string>{"Cancel"});
      texts.push_back(box.text);
    }
    PmTestClearMessageBoxes();
    return texts;
  }

  // The cheapest key derivation the strong format takes, so that the tests stay fast.
  static void CheapenKeyDerivation(TnXMLDocClass& doc) {
    doc.Keys().SetDefaultCost(kStrongMinOps, kStrongMinMemoryKiB);
  }

  static inline int WeakFormatNotices = 0;
  fs::path dir_;
  fs::path previousDirectory_;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
};

inline const char* const kCannotOpenText = "INVALID FILE NAME! Use a different file name";
inline const char* const kCannotCreateText = "INVALID FILE NAME! File has been renamed 'NOW-WORK'";

}  // namespace tn::testing_support
