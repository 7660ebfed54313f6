// One program per key ring: the run holds the lock of the key ring it works on. A key ring
// that another tnpad holds is opened read-only or not at all, and is never saved over.
#include <cstdio>
#include <string>

#include "document/file_messages.h"
#include "main_window.h"
#include "runtime/system.h"
#include "storage/keyring_lock.h"
#include "storage/replacement_file.h"
#include "views/page_manager.h"

namespace tn {
namespace {

KeyRingLock g_lock;
std::string g_lockedFile;  // absolute; empty while no lock is held
bool g_readOnlyChanged = false;

std::string HolderText(const std::string& fileName, const KeyRingLock& lock) {
  std::string text = ExtractFileName(fileName) + " is open in another tnpad";
  if (lock.HolderPid() > 0) text += " (process " + std::to_string(lock.HolderPid());
  if (lock.HolderPid() > 0 && !lock.HolderHost().empty()) text += " on " + lock.HolderHost();
  if (lock.HolderPid() > 0) text += ")";
  return text + ".";
}

}  // namespace

bool ClaimKeyRing(const std::string& fileName, KeyRingUse use) {
  const std::string file = ExpandFileName(fileName);
  // Through a symbolic link or not, the file the run holds is the one it holds.
  if (g_lock.Owned() && ExpandFileName(ResolveTargetName(file)) == ExpandFileName(ResolveTargetName(g_lockedFile))) {
    PageManager->Document.ReadOnly = false;
    g_readOnlyChanged = false;
    return true;
  }
  KeyRingLock lock = KeyRingLock::Acquire(file);
  if (lock.GetState() == KeyRingLock::State::HeldElsewhere) {
    const std::string holder = HolderText(file, lock);
    if (use == KeyRingUse::Save) {
      const std::string text = holder + " Nothing was saved there.";
      WinMessageBox(HWND_DESKTOP, MainFrame, text.c_str(), ErrorBoxTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
      return false;
    }
    const std::string text = holder +
                             "\n\nOpen it read-only? Nothing of this run will be saved to it.\n"
                             "No leaves it alone.";
    if (WinMessageBox(HWND_DESKTOP, MainFrame, text.c_str(), "Key Ring in Use", 0,
                      MB_YESNO | MB_QUERY | MB_MOVEABLE) != MBID_YES)
      return false;
    ForgetKeyRing();
    PageManager->Document.ReadOnly = true;
    g_readOnlyChanged = false;
    return true;
  }
  // Where no lock can be made (a folder the user may not write), nobody else holds one.
  if (lock.GetState() == KeyRingLock::State::Unavailable)
    std::fprintf(stderr, "tnpad: no lock file beside %s: %s\n", file.c_str(), lock.Error().c_str());
  g_lock = std::move(lock);
  g_lockedFile = g_lock.Owned() ? file : std::string();
  PageManager->Document.ReadOnly = false;
  g_readOnlyChanged = false;
  return true;
}

void ForgetKeyRing() {
  g_lock.Release();
  g_lock = KeyRingLock();
  g_lockedFile.clear();
  g_readOnlyChanged = false;
  if (PageManager) PageManager->Document.ReadOnly = false;
}

bool KeyRingReadOnly() { return PageManager && PageManager->Document.ReadOnly; }

void NoteReadOnlyChange() {
  if (KeyRingReadOnly()) g_readOnlyChanged = true;
}

bool ReadOnlyChangesUnsaved() { return KeyRingReadOnly() && g_readOnlyChanged; }

}  // namespace tn
