// "Change Passphrase..." (encrypted runs) and "Encrypt..." (plain runs): both end with the
// key ring saved in the strong format under the new passphrase.
#include "dialogs/passphrase_change_dialog.h"
#include "storage/keyring_files.h"
#include "kit/menu_items.h"
#include "main_window.h"
#include "resources/command_ids.h"
#include "runtime/system.h"
#include "unused_name.h"
#include "views/page_manager.h"

namespace tn {
namespace {

void NoticeBox(const std::string& text) {
  WinMessageBox(HWND_DESKTOP, MainFrame, text.c_str(), "tnpad", 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

void ChangePassphrase() {
  TnXMLDocClass& document = PageManager->Document;
  if (!document.Encrypted) return;
  // Nothing is saved there: the file would keep the old passphrase while the run took the
  // new one, and an unlock would then take neither.
  if (KeyRingReadOnly()) {
    WinMessageBox(HWND_DESKTOP, MainFrame,
                  "This key ring is open read-only: another tnpad works on it, and its passphrase is "
                  "changed there. \"Save as...\" saves a copy under a name of its own, whose passphrase "
                  "can then be changed.",
                  "Read-Only", 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
    return;
  }
  PassphraseChangeRequest request;
  request.Current = &document;
  if (RunPassphraseChangeDialog(MainFrame, request) != DID_OK) return;
  document.ChangePassphrase(request.NewPassphrase);
  // At once, so that the file on the disk no longer opens with the old passphrase.
  PageManager->SaveDocument();
}

// The encrypted key ring goes beside the plain one, which stays as it is: "keys.xml"
// becomes "keys.crp" (or "keys-2.crp" when that name is taken).
void Encrypt() {
  TnXMLDocClass& document = PageManager->Document;
  if (document.Encrypted) return;
  PassphraseChangeRequest request;
  if (RunPassphraseChangeDialog(MainFrame, request) != DID_OK) return;
  const std::string plainName = document.FileName;
  const std::string encryptedName =
      plainName.empty() ? std::string() : UnusedFileName(KeyRingBaseName(plainName), ".crp");
  // The run holds the file it works on from now on, so that no other tnpad writes it.
  if (!encryptedName.empty() && !ClaimKeyRing(encryptedName, KeyRingUse::Save)) return;
  document.Encrypted = true;
  document.ChangePassphrase(request.NewPassphrase);
  ShowEncryptionCommands(true);
  if (plainName.empty()) return;  // named new.crp by its first record
  PageManager->SetFileName(encryptedName);
  PageManager->SaveDocument();
  NoticeBox("The key ring is encrypted from now on, and saved as\n" + ExpandFileName(encryptedName) +
            "\n\nThe plain file is still there, unencrypted:\n" + ExpandFileName(plainName) +
            "\n\nDelete it and its backups (.BK1 to .BK4) when you no longer need them.");
}

}  // namespace

void ShowEncryptionCommands(bool encrypted) {
  EnableMenuItem(MainFrame, ids::FileMenu, ids::Import, encrypted);
  EnableMenuItem(MainFrame, ids::FileMenu, ids::Export, encrypted);
  EnableMenuItem(MainFrame, ids::FileMenu, ids::ChangePassphrase, encrypted);
  EnableMenuItem(MainFrame, ids::FileMenu, ids::Encrypt, !encrypted);
  EnableMenuItem(MainFrame, ids::FileMenu, ids::Lock, encrypted);
}

bool PassphraseCommand(HWND, USHORT id) {
  switch (id) {
    case ids::ChangePassphrase: ChangePassphrase(); return true;
    case ids::Encrypt: Encrypt(); return true;
  }
  return false;
}

}  // namespace tn
