// The "~File" menu: load, save, save as, import, export and exit. The key ring is saved
// before another one is loaded and on the way out; no command asks anything.
#include "dialogs/choose_file.h"
#include "document/encrypted_file.h"
#include "document/file_messages.h"
#include "main_window.h"
#include "runtime/system.h"
#include "views/page_client.h"
#include "views/page_manager.h"
#include "resources/command_ids.h"

namespace tn {
namespace {

// The chosen file in the run's mode. An encrypted one that the run's passphrase does not
// open (or a plain run cannot) is asked for its own passphrase, which becomes the run's.
bool LoadKeyRing(const std::string& name) {
  TnXMLDocClass& document = PageManager->Document;
  if (!HoldsEncryptedKeyRing(name)) return PageManager->LoadPages(PageCellDef, name);
  if (document.Encrypted) {
    ErrorBoxCapture quiet;  // the dialog below says what went wrong
    if (PageManager->LoadPages(PageCellDef, name)) return true;
  }
  PasswordAnswer answer;
  answer.Message = "The key ring " + name + " is encrypted under " +
                   (document.Encrypted ? "another passphrase than this run's" : "a passphrase") +
                   ". Type its passphrase: from now on the key ring is saved encrypted under it.";
  answer.UseText = "~Open";
  answer.CancelText = "~Cancel";
  if (!LoadAskingPassphrase(name, answer)) return false;
  ShowEncryptionCommands(true);
  return true;
}

void Load(HWND client) {
  std::string name;
  if (!ChooseFile(MainFrame, name, PageManager->Document.Encrypted, FileChoice::Open)) return;
  const std::string previous = PageManager->Document.FileName;
  ForgetPendingAutoSave(client);
  // What could not be written stays open instead of going with its pages.
  if (!PageManager->SaveDocument()) return;
  // Held by another tnpad, and not to be opened read-only: the key ring on show stays.
  if (!ClaimKeyRing(name, KeyRingUse::Open)) return;
  PageManager->CloseAllPages();
  if (LoadKeyRing(name)) return;
  // The chosen file could not be read, and the key ring still carries the previous name:
  // the next save would put the blank page over it. It was saved just now, so it comes
  // back; if it cannot, the key ring is left without a name to save to.
  if (!previous.empty() && FileExists(previous) && ClaimKeyRing(previous, KeyRingUse::Open) &&
      PageManager->LoadPages(PageCellDef, previous))
    return;
  ForgetKeyRing();
  PageManager->SetFileName("");
}

// Save as and export: the chosen name becomes the key ring's, then it is written there.
void SaveUnder(HWND client, bool encryptedMask) {
  std::string name;
  if (!ChooseFile(MainFrame, name, encryptedMask, FileChoice::Save)) return;
  // A read-only run may save a copy under a name of its own, which it then works on.
  if (!ClaimKeyRing(name, KeyRingUse::Save)) return;
  ForgetPendingAutoSave(client);
  PageManager->SetFileName(name);
  PageManager->SaveDocument();
}

// The pages of a plain key ring join the run's key ring, which keeps its own name.
void Import() {
  const std::string keptName = PageManager->Document.FileName;
  std::string name;
  if (!ChooseFile(MainFrame, name, false, FileChoice::Open)) return;
  // The reader's own word for such a file sends the user to an encrypted run, as this is.
  if (KeyRingBytesOf(name) == KeyRingBytes::Encrypted) {
    const std::string text = "This file is not a plain key ring: it does not begin with \"<?xml\".\n" + name +
                             "\n\n\"Import\" adds the pages of a plain key ring. An encrypted key ring opens "
                             "with \"Load...\".";
    ShowCommandError(text.c_str());
    return;
  }
  const bool imported = PageManager->ImportPages(PageCellDef, name);
  PageManager->SetFileName(keptName);
  PageManager->Document.FreeTree();
  if (imported) PageManager->NoteChange();
}

}  // namespace

// The records take the keys as soon as a key ring is open: the arrows, Enter, the menu key.
void FocusRecords() {
  if (ContainerClass* page = PageManager->CurrentPage(); page && page->CnrWindow)
    WinSetFocus(HWND_DESKTOP, page->CnrWindow);
}

bool FileCommand(HWND client, USHORT id) {
  // A save the user asks for takes every change; one pending would only write it again.
  if (id == ids::Save || id == ids::Exit) ForgetPendingAutoSave(client);
  switch (id) {
    case ids::Load:
      Load(client);
      FocusRecords();
      return true;
    case ids::Save:
      if (KeyRingReadOnly())
        WinMessageBox(HWND_DESKTOP, MainFrame,
                      "This key ring is open read-only: another tnpad works on it. Nothing was saved; "
                      "\"Save as...\" saves a copy under another name.",
                      "Read-Only", 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
      PageManager->SaveDocument();
      return true;
    case ids::SaveAs: SaveUnder(client, PageManager->Document.Encrypted); return true;
    case ids::Import: Import(); return true;
    // The run's mask: "*.xml" would invite an encrypted file under a name that says plain.
    case ids::Export: SaveUnder(client, PageManager->Document.Encrypted); return true;
    case ids::Exit: SaveAndQuit(client, MPFROMLONG(1)); return true;
  }
  return false;
}

}  // namespace tn
