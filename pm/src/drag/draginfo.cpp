/*
 * Builds each drag block as one zeroed allocation, a DRAGINFO with its DRAGITEM array right behind
 * it, while the texts stay in a table and the items hold only their handles. Creation enters the
 * block in a live set, and the Drg calls and the destruction look a pointer up there before
 * reading through it, so a stale or foreign one is refused.
 */
#include "drag/draginfo_store.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

struct Store {
  std::map<HSTR, std::string> strings;
  HSTR next = 1;
  std::set<PDRAGINFO> live;
  // A subset of live: the target has given these up, but their memory and strings stay until
  // DestroyDraginfo.
  std::set<PDRAGINFO> releasedByTarget;
};

Store& TheStore() {
  static Store store;
  return store;
}

HSTR AddString(const std::string& text) {
  Store& s = TheStore();
  HSTR h = s.next++;
  s.strings[h] = text;
  return h;
}

const std::string* FindString(HSTR h) {
  auto it = TheStore().strings.find(h);
  return it == TheStore().strings.end() ? nullptr : &it->second;
}

PDRAGITEM Items(PDRAGINFO p) { return reinterpret_cast<PDRAGITEM>(p + 1); }

}  // namespace

namespace pm_drag {

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    name = path;
    return;
  }
  // "/a.txt" has its slash at 0 and keeps "/" as the folder; "/tmp/a.txt" has it at 4 and gives
  // "/tmp".
  folder = path.substr(0, slash == 0 ? 1 : slash);
  name = path.substr(slash + 1);
}

PDRAGINFO CreateDraginfo(const std::vector<std::string>& paths, HWND hwndSource, SHORT xDrop, SHORT yDrop) {
  const size_t size = sizeof(DRAGINFO) + paths.size() * sizeof(DRAGITEM);
  auto* p = static_cast<PDRAGINFO>(std::calloc(1, size));
  if (!p) return nullptr;
  p->cbDraginfo = static_cast<ULONG>(size);
  p->cbDragitem = sizeof(DRAGITEM);
  p->usOperation = DO_DEFAULT;
  p->hwndSource = hwndSource;
  p->xDrop = xDrop;
  p->yDrop = yDrop;
  p->cditem = static_cast<USHORT>(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string folder, name;
    SplitPath(paths[i], folder, name);
    DRAGITEM& item = Items(p)[i];
    item.hwndItem = hwndSource;
    item.ulItemID = static_cast<ULONG>(i + 1);
    item.hstrType = AddString("UniformResourceLocator");
    item.hstrRMF = AddString("<DRM_OS2FILE,DRF_UNKNOWN>");
    item.hstrContainerName = AddString(folder);
    item.hstrSourceName = AddString(name);
    item.hstrTargetName = AddString(name);
    item.fsSupportedOps = DO_COPY | DO_MOVE | DO_LINK;
  }
  TheStore().live.insert(p);
  return p;
}

void DestroyDraginfo(PDRAGINFO p) {
  Store& s = TheStore();
  // Erasing tells whether the block was live, so null or a second destroy does nothing.
  if (!s.live.erase(p)) return;
  s.releasedByTarget.erase(p);
  // The handles lie inside the block, so their strings must go before it is freed.
  for (USHORT i = 0; i < p->cditem; ++i) {
    const DRAGITEM& item = Items(p)[i];
    for (HSTR h :
         {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName, item.hstrTargetName})
      s.strings.erase(h);
  }
  std::free(p);
}

}  // namespace pm_drag

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo) {
  Store& s = TheStore();
  return s.live.count(pdinfo) && !s.releasedByTarget.count(pdinfo);
}

ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo) { return TheStore().live.count(pdinfo) ? pdinfo->cditem : 0; }

PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG i) {
  if (!TheStore().live.count(pdinfo) || i >= pdinfo->cditem) return nullptr;
  return &Items(pdinfo)[i];
}

ULONG DrgQueryStrNameLen(HSTR hstr) {
  const std::string* text = FindString(hstr);
  return text ? static_cast<ULONG>(text->size()) : 0;
}

ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer) {
  if (!pBuffer || cbBuffer == 0) return 0;
  const std::string* text = FindString(hstr);
  // One byte is kept for the terminator: "notes" into a buffer of 4 gives "not" and returns 3. An
  // unknown handle gives an empty string.
  size_t n = text ? std::min<size_t>(text->size(), cbBuffer - 1) : 0;
  if (n) std::memcpy(pBuffer, text->data(), n);
  pBuffer[n] = '\0';
  return static_cast<ULONG>(n);
}

BOOL DrgFreeDraginfo(PDRAGINFO pdinfo) {
  Store& s = TheStore();
  if (!s.live.count(pdinfo)) return FALSE;
  // The insert fails when the block is already there, so a second free returns FALSE.
  return s.releasedByTarget.insert(pdinfo).second;
}
