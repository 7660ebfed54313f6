// The "~File" menu: load, save, save as, import, export and exit. The key ring is saved
// before another one is loaded and on the way out; no command asks anything.
#include "dialogs/choose_file.h"
#include "main_window.h"
#include "runtime/system.h"
#include "views/page_client.h"
#include "views/page_manager.h"

namespace tn {
namespace {

void Load() {
  std::string name;
  if (!ChooseFile(MainFrame, name, PageManager->Document.Encrypted, FileChoice::Open)) return;
  const std::string previous = PageManager->Document.FileName;
  // What could not be written stays open instead of going with its pages.
  if (!PageManager->SaveDocument()) return;
  // Held by another tnpad, and not to be opened read-only: the key ring on show stays.
  if (!ClaimKeyRing(name, KeyRingUse::Open)) return;
  PageManager->CloseAllPages();
  if (PageManager->LoadPages(PageCellDef, name)) return;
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
void SaveUnder(bool encryptedMask) {
  std::string name;
  if (!ChooseFile(MainFrame, name, encryptedMask, FileChoice::Save)) return;
  // A read-only run may save a copy under a name of its own, which it then works on.
  if (!ClaimKeyRing(name, KeyRingUse::Save)) return;
  PageManager->SetFileName(name);
  PageManager->SaveDocument();
}

// The pages of a plain key ring join the run's key ring, which keeps its own name.
void Import() {
  const std::string keptName = PageManager->Document.FileName;
  std::string name;
  if (!ChooseFile(MainFrame, name, false, FileChoice::Open)) return;
  PageManager->ImportPages(PageCellDef, name);
  PageManager->SetFileName(keptName);
  PageManager->Document.FreeTree();
}

}  // namespace

// The records take the keys as soon as a key ring is open: the arrows, Enter, the menu key.
void FocusRecords() {
  if (ContainerClass* page = PageManager->CurrentPage(); page && page->CnrWindow)
    WinSetFocus(HWND_DESKTOP, page->CnrWindow);
}

bool FileCommand(HWND client, USHORT id) {
  switch (id) {
    case 257:
      Load();
      FocusRecords();
      return true;
    case 258:
      if (KeyRingReadOnly())
        WinMessageBox(HWND_DESKTOP, MainFrame,
                      "This key ring is open read-only: another tnpad works on it. Nothing was saved; "
                      "\"Save as...\" saves a copy under another name.",
                      "Read-Only", 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
      PageManager->SaveDocument();
      return true;
    case 259: SaveUnder(PageManager->Document.Encrypted); return true;
    case 266: Import(); return true;
    case 267: SaveUnder(false); return true;
    case 264: SaveAndQuit(client, MPFROMLONG(1)); return true;
  }
  return false;
}

}  // namespace tn
