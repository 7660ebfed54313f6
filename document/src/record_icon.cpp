/*
 * Loads a record's own icon or falls back to the program's default, so the caller gets an answer
 * in either case.
 */
#include "document/record_icon.h"

#include "pm/resources.h"
#include "pm/services.h"
#include "runtime/strings.h"

namespace tn {

HPOINTER DefaultRecordIcon() { return WinLoadPointer(HWND_DESKTOP, NULLHANDLE, DefaultRecordIconId); }

bool LoadRecordIcon(const char* path, HPOINTER& icon) {
  // The upper-case copy serves the test only; ".ico" may stand anywhere, as in "a.ico.bak".
  if (path && UpperCase(path).find(".ICO") != std::string::npos) {
    if (const HPOINTER fileIcon = WinLoadFileIcon(path, FALSE)) {
      icon = fileIcon;
      return true;
    }
  }
  icon = DefaultRecordIcon();
  return false;
}

}  // namespace tn
