// The information line of a page tells of its records that have expired or soon will, once
// a key ring has been opened; "Page" / "Show Expired" then lists the expired ones.
#include <string>

#include "views/page_manager.h"

namespace tn {

void TnPageManegerClass::NoteExpiringRecords() {
  const double now = ExpiryNow();
  for (const auto& page : Pages) {
    const std::size_t count = RecordsExpiringWithin(*page, now, ExpiryWarningDays);
    if (count == 0) continue;
    const std::string& info = page->PageInfo.empty() ? page->PageName : page->PageInfo;
    const std::string note = info + "   -   " + std::to_string(count) +
                             (count == 1 ? " record has expired or expires" : " records have expired or expire") +
                             " within " + std::to_string(ExpiryWarningDays) + " days";
    WinSendMsg(Notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(page->PageId), MPFROMP(note.c_str()));
  }
}

}  // namespace tn
