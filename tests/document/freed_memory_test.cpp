// No block of memory given back while a key ring is saved, loaded or exported still holds
// one of its passwords or the passphrase: every buffer is wiped first. With the wiping
// switched off the same scan finds them, so the scan does look where they would be.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/xml_doc.h"
#include "export_tool.h"
#include "freed_memory_scan.h"
#include "runtime/system.h"
#include "storage/encrypted_keyring.h"
#include "xml/xml_read.h"

namespace tn {
namespace {

namespace fs = std::filesystem;

const char* const kPassword = "Marker-password-7f3a9c1e5b";
const char* const kPassphraseMarker = "Marker-passphrase-2d8e4f6a1c";
// Long enough that reading it has to grow its buffer.
std::string Repeated(const char* text, int times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}
const std::string kPassphrase = Repeated(kPassphraseMarker, 12);

// Enough records that the writer hands its text over in several pieces and the memory
// stream of an encrypted save has to grow.
std::string KeyRingText() {
  std::string text = "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" info=\"\">\n";
  for (int i = 0; i < 1500; ++i)
    text += "    <Item description=\"Account " + std::to_string(i) + "\" user=\"user" + std::to_string(i) +
            "\" password=\"" + kPassword + std::to_string(i) + "\"/>\n";
  return text + "  </Page>\n</TresnikData>\n";
}

class FreedMemory : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-freed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    text_ = KeyRingText();
  }
  void TearDown() override {
    SetWipingForTest(true);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // Saves and loads back, plain and in both encrypted formats; the blocks freed meanwhile
  // that held a secret. The tree is made before the scan starts, as the document builder would.
  long SaveAndLoad() {
    TnXMLDocClass doc;
    doc.Keys().SetDefaultCost(kStrongMinOps, kStrongMinMemoryKiB);
    doc.SetPassphrase(kPassphrase);
    long found = 0;
    for (const KeyRingFormat format : {KeyRingFormat::Plain, KeyRingFormat::Legacy, KeyRingFormat::Strong}) {
      doc.Encrypted = format != KeyRingFormat::Plain;
      doc.EncryptedFormat = format;
      doc.FileName = Path(format == KeyRingFormat::Plain    ? "keys.xml"
                          : format == KeyRingFormat::Legacy ? "old.crp"
                                                            : "keys.crp");
      for (int round = 0; round < 2; ++round) {  // the second save also rotates a backup
        doc.Tree = ReadXmlText(text_, "<Test>");
        freed_memory::Watch({kPassword, kPassphraseMarker});
        EXPECT_TRUE(doc.Save());
        doc.FreeTree();
        EXPECT_TRUE(doc.Load(doc.FileName));
        doc.FreeTree();
        found += freed_memory::Stop();
      }
    }
    return found;
  }

  // The export tool's whole run, in a child process (it switches core dumps off for the
  // process it runs in); the blocks freed meanwhile that held a secret.
  long Export(KeyRingFormat format) {
    {
      const auto tree = ReadXmlText(text_, "<Test>");
      auto file = std::make_unique<TFileStream>(Path("test1.crp"), FileMode::Create);
      TKeyCache keys;
      keys.SetDefaultCost(kStrongMinOps, kStrongMinMemoryKiB);
      keys.SetPassphrase(kPassphrase);
      if (format == KeyRingFormat::Strong)
        SaveStrong(std::move(file), keys, *tree);
      else
        SaveEncrypted(std::move(file), kPassphrase, *tree);
    }
    // The passphrase as its first line on standard input, read the way a pipe is read.
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    const std::string line = kPassphrase + "\n";
    EXPECT_EQ(write(input[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(input[1]);
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(255);
      unsetenv("TNPAD_PASSPHRASE");
      dup2(input[0], 0);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 2);
      const char* argv[] = {"test", nullptr};
      freed_memory::Watch({kPassword, kPassphraseMarker});
      const int status = RunExportTool(1, argv);
      const long found = freed_memory::Stop();
      _exit(status != 0 ? 254 : static_cast<int>(std::min(found, 200L)));
    }
    close(input[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_LT(WEXITSTATUS(status), 254) << "the export failed";
    EXPECT_TRUE(fs::exists(Path("test1.xml")));
    return WEXITSTATUS(status);
  }

  fs::path dir_;
  std::string text_;
};

TEST_F(FreedMemory, SavesAndLoadsLeaveNoSecretInFreedMemory) {
  EXPECT_EQ(SaveAndLoad(), 0);
  SetWipingForTest(false);
  EXPECT_GT(SaveAndLoad(), 0);
}

TEST_F(FreedMemory, TheExportToolLeavesNoSecretInFreedMemory) {
  for (const KeyRingFormat format : {KeyRingFormat::Legacy, KeyRingFormat::Strong}) {
    SetWipingForTest(true);
    EXPECT_EQ(Export(format), 0);
    SetWipingForTest(false);
    EXPECT_GT(Export(format), 0);
  }
}

}  // namespace
}  // namespace tn
