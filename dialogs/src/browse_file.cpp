/*
 * Starts the file dialog in the folder part of current and passes a name back only after OK.
 */
#include "dialogs/browse_file.h"

#include <cstring>

#include "pm/pm.h"

namespace tn {

bool BrowseForFile(HWND owner, const char* title, const std::string& current, const char* mask,
                   std::string& name) {
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FDS_OPEN_DIALOG | FDS_CENTER;
  fd.pszTitle = const_cast<PSZ>(title);
  const std::size_t slash = current.rfind('/');
  const std::string start = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + mask;
  if (start.size() >= sizeof fd.szFullFile) return false;
  std::strcpy(fd.szFullFile, start.c_str());
  if (!WinFileDlg(HWND_DESKTOP, owner, &fd) || fd.lReturn != DID_OK) return false;
  name.assign(fd.szFullFile, strnlen(fd.szFullFile, sizeof fd.szFullFile));
  return !name.empty();
}

}  // namespace tn
