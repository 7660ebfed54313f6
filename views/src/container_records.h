#pragma once
// The records of a container of KeyRecords as a whole: walking them, and making sure
// their texts are wiped and freed whichever goes first, the page view or the window.
#include <vector>

#include "document/key_record.h"
#include "pm/pm.h"

namespace tn {

// The records in container order, those a filter hides included.
std::vector<KeyRecord*> ContainerRecords(HWND cnr);
// Wipes and frees every record's texts, then removes and frees the records.
void ReleaseAllRecords(HWND cnr);
// The container releases its records' texts when it is destroyed.
void WatchRecordTexts(HWND cnr);

}  // namespace tn
