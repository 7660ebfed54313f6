/*
 * Both choosers run one file dialog, and name is written only after every check on the result has
 * passed.
 */
#include "dialogs/choose_file.h"

#include <cstring>

#include "pm/pm.h"

namespace tn {

const char* KeyRingFileMask(bool encrypted) { return encrypted ? "*.crp" : "*.xml"; }

bool ChooseFile(HWND owner, std::string& name, bool encrypted, FileChoice choice) {
  return ChooseFileOfMask(owner, name, KeyRingFileMask(encrypted), choice);
}

bool ChooseFileOfMask(HWND owner, std::string& name, const char* mask, FileChoice choice) {
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  // The saving commands need a save dialog: an open dialog takes only files that exist.
  fd.fl =
      (choice == FileChoice::Save ? FDS_SAVEAS_DIALOG : FDS_OPEN_DIALOG) | FDS_PRELOAD_VOLINFO | FDS_CENTER;
  // The zeroed structure and the one byte held back keep the text terminated.
  std::strncpy(fd.szFullFile, mask, sizeof fd.szFullFile - 1);
  if (!WinFileDlg(HWND_DESKTOP, owner, &fd) || fd.lReturn != DID_OK) return false;
  const std::string chosen(fd.szFullFile, strnlen(fd.szFullFile, sizeof fd.szFullFile));
  // OK with the entry untouched returns the mask itself, which is no file; both key ring masks are
  // refused whatever mask was passed.
  if (chosen.empty() || chosen == mask || chosen == "*.xml" || chosen == "*.crp") return false;
  name = chosen;
  return true;
}

}  // namespace tn
