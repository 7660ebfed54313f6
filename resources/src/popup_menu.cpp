// Menu 400: the records' pop-up menu. Its "blank" items of Copy To and Move To hold the
// places of the page items, which the page window puts in at each opening.
#include "resource_defs.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterPopupMenu() {
  PmAddMenuResource(NULLHANDLE, ids::RecordPopupMenu,
                    {MenuItem("~New Record\tCtrl+N", ids::PopupNewRecord),
                     MenuItem("~Delete Record\tDel", ids::PopupDeleteRecord),
                     MenuItem("P~roperties\tCtrl+E", ids::PopupProperties),
                     MenuItem("~Sort", ids::SortMenu,
                              {MenuItem("~ICON", ids::PopupSortByIcon),
                               MenuItem("~Description", ids::PopupSortByDescription),
                               MenuItem("~User", ids::PopupSortByUser), MenuItem("~URL", ids::PopupSortByUrl),
                               MenuItem("~Serial Number", ids::PopupSortBySerialNumber),
                               MenuItem("~Last Update", ids::PopupSortByLastUpdate)}),
                     MenuItem("Copy ~Password\tCtrl+C", ids::PopupCopyPassword),
                     MenuItem("Copy ~User\tCtrl+B", ids::PopupCopyUser),
                     MenuItem("~CopyTo", ids::CopyToMenu, {MenuItem("blank", ids::CopyToPlaceHolder)}),
                     MenuItem("~MoveTo", ids::MoveToMenu, {MenuItem("blank", ids::MoveToPlaceHolder)})});
}

}  // namespace tn
