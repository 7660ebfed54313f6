// Menu 400: the records' pop-up menu. Its "blank" items of Copy To and Move To hold the
// places of the page items, which the page window puts in at each opening.
#include "resource_defs.h"
#include "resources/resources.h"

namespace tn {

void RegisterPopupMenu() {
  PmAddMenuResource(
      NULLHANDLE, 400,
      {MenuItem("~New Record\tCtrl+N", 401), MenuItem("~Delete Record\tDel", 402), MenuItem("P~roperties\tCtrl+E", 403),
       MenuItem("~Sort", 283,
                {MenuItem("~ICON", 442), MenuItem("~Description", 443), MenuItem("~User", 444),
                 MenuItem("~URL", 445), MenuItem("~Serial Number", 446), MenuItem("~Last Update", 447)}),
       MenuItem("Copy ~Password\tCtrl+C", 440), MenuItem("Copy ~User\tCtrl+B", 441),
       MenuItem("~CopyTo", 293, {MenuItem("blank", 2000)}),
       MenuItem("~MoveTo", 294, {MenuItem("blank", 2100)})});
}

}  // namespace tn
