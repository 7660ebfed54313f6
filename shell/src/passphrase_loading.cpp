// An encrypted key ring opened through the password dialog: each passphrase typed is tried
// on the file, and one that does not open it is said in the dialog, which asks again until
// the file opens or the user gives up.
#include <exception>

#include "document/file_messages.h"
#include "main_window.h"
#include "runtime/system.h"
#include "views/page_client.h"
#include "views/page_manager.h"

namespace tn {
namespace {

void SetPassphrase(TnXMLDocClass& document, bool encrypted, std::string_view passphrase) {
  document.SetPassphrase(passphrase);
  document.Encrypted = encrypted;
}

}  // namespace

bool LoadAskingPassphrase(const std::string& fileName, PasswordAnswer& answer) {
  TnXMLDocClass& document = PageManager->Document;
  const bool runEncrypted = document.Encrypted;
  std::string runPassphrase(document.Keys().HasPassphrase() ? document.Keys().Passphrase() : std::string_view());
  answer.Check = [&](const std::string& passphrase) -> std::string {
    SetPassphrase(document, true, passphrase);
    std::string why;
    {
      ErrorBoxCapture capture;
      try {
        if (PageManager->LoadPages(PageCellDef, fileName)) return {};
      } catch (const std::exception& e) {
        capture.Keep(e.what());
      }
      why = capture.Text();
    }
    SetPassphrase(document, runEncrypted, runPassphrase);
    return why.empty() ? "The key ring could not be opened with this passphrase." : why;
  };
  const bool loaded = RunPasswordDialog(MainFrame, answer) == 1;
  answer.Check = nullptr;
  SecureWipe(runPassphrase);
  return loaded;
}

}  // namespace tn
