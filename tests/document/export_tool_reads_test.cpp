// A key ring saved encrypted here is read by the export tool, run as the operator runs it.
#include <sys/wait.h>
#include <unistd.h>

#include "keyring_fixture.h"

namespace tn {
namespace {

using testing_support::FileText;
using testing_support::KeyRingDirectory;
using testing_support::KeyRingText;

// Runs the tool in dir with the passphrase in its environment; the exit status.
int RunExportTool(const std::string& dir, const std::string& passphrase) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("TNPAD_PASSPHRASE", passphrase.c_str(), 1);
    ::execl(TN_EXPORT_TOOL, "test", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExportToolReadsSaves : public KeyRingDirectory {};

TEST_F(ExportToolReadsSaves, AnEncryptedSaveComesOutAsItsPlainText) {
  TnXMLDocClass doc;
  doc.Encrypted = true;
  doc.SetPassphrase("s\xC3\xA9same ouvre-toi");  // bytes as typed, not only ASCII
  doc.FileName = Path("test1.crp");
  SetVersion(doc, "exported");
  const std::string text = WriteXmlText(*doc.Tree);
  ASSERT_TRUE(doc.Save());
  ASSERT_TRUE(doc.Save());  // through the backup rotation as well
  ASSERT_EQ(RunExportTool(dir_.string(), std::string(doc.Keys().Passphrase())), 0);
  EXPECT_EQ(FileText(Path("test1.xml")), text);

  std::filesystem::remove(Path("test1.xml"));
  EXPECT_NE(RunExportTool(dir_.string(), "wrong"), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("test1.xml")));
}

}  // namespace
}  // namespace tn
