/*
 * Turns the first item of a drag into a full path, tells the source how the transfer went and
 * frees the drag information; an empty result means failure.
 */
#include "dialogs/dropped_file.h"

#include "pm/pm.h"

namespace tn {

std::string DroppedFileName(PDRAGINFO dragInfo) {
  if (!DrgAccessDraginfo(dragInfo)) return {};
  std::string path;
  if (PDRAGITEM item = DrgQueryDragitemPtr(dragInfo, 0)) {
    char folder[260] = "", full[260] = "", name[260] = "";
    // A folder or name the buffers would cut is refused: a cut path names another file.
    const bool fits = DrgQueryStrNameLen(item->hstrContainerName) < sizeof folder &&
                      DrgQueryStrNameLen(item->hstrSourceName) < sizeof name;
    DrgQueryStrName(item->hstrContainerName, sizeof folder, folder);
    DrgQueryStrName(item->hstrSourceName, sizeof name, name);
    if (fits && name[0] && DosQueryPathInfo(folder, FIL_QUERYFULLNAME, full, sizeof full) == NO_ERROR) {
      path = full;
      if (path.empty() || path.back() != '/') path += '/';
      path += name;
      // The joined path must also fit 260 bytes with its terminator, so 259 characters is the
      // longest accepted.
      if (path.size() >= sizeof full) path.clear();
    }
    // The item lies in dragInfo, so its source is answered before that is freed.
    WinSendMsg(item->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
               MPFROMLONG(path.empty() ? DMFL_TARGETFAIL : DMFL_TARGETSUCCESSFUL));
  }
  DrgFreeDraginfo(dragInfo);
  return path;
}

}  // namespace tn
