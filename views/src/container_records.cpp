#include "container_records.h"

#include <unordered_map>

namespace tn {
namespace {

// The procedure each watched container had before; the container's own window words
// belong to its class.
std::unordered_map<HWND, PFNWP>& PreviousProcs() {
  static std::unordered_map<HWND, PFNWP> procs;
  return procs;
}

MRESULT EXPENTRY RecordTextsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto it = PreviousProcs().find(hwnd);
  PFNWP previous = it != PreviousProcs().end() ? it->second : nullptr;
  switch (msg) {
    case WM_DESTROY:
      // The records go with the window; their texts (passwords among them) must not
      // stay behind in memory.
      ReleaseAllRecords(hwnd);
      if (previous) WinSubclassWindow(hwnd, previous);
      PreviousProcs().erase(hwnd);
      break;
    default: break;
  }
  return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

std::vector<KeyRecord*> ContainerRecords(HWND cnr) {
  std::vector<KeyRecord*> records;
  if (!cnr) return records;
  CNRINFO info{};
  info.cb = sizeof info;
  if (LONGFROMMR(WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info))))
    records.reserve(info.cRecords);
  auto next = [cnr](PRECORDCORE record, USHORT command) {
    return static_cast<PRECORDCORE>(
        WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(record), MPFROM2SHORT(command, CMA_ITEMORDER)));
  };
  for (PRECORDCORE r = next(nullptr, CMA_FIRST); r; r = next(r, CMA_NEXT))
    records.push_back(KeyRecord::From(r));
  return records;
}

void ReleaseAllRecords(HWND cnr) {
  if (!cnr || !WinIsWindow(WinQueryAnchorBlock(cnr), cnr)) return;
  const std::vector<KeyRecord*> records = ContainerRecords(cnr);
  if (records.empty()) return;
  for (KeyRecord* record : records) ReleaseRecordTexts(*record);
  // Count 0: every record, freed with CMA_FREE.
  WinSendMsg(cnr, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE));
}

void WatchRecordTexts(HWND cnr) {
  if (!cnr) return;
  if (reinterpret_cast<PFNWP>(WinQueryWindowPtr(cnr, QWP_PFNWP)) == RecordTextsProc) return;
  PreviousProcs()[cnr] = WinSubclassWindow(cnr, RecordTextsProc);
}

}  // namespace tn
