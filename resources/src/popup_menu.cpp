// Menu 400: the records' pop-up menu. Its "blank" items of Copy To and Move To hold the
// places of the page items, which the page window puts in at each opening.
#include "pm/menu.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {
namespace {

PmMenuItemDef Item(const char* text, USHORT id, std::vector<PmMenuItemDef> submenu = {}) {
  PmMenuItemDef item;
  item.text = text;
  item.id = id;
  if (!submenu.empty()) item.style = MIS_TEXT | MIS_SUBMENU;
  item.submenu = std::move(submenu);
  return item;
}

}  // namespace

void RegisterPopupMenu() {
  PmAddMenuResource(
      NULLHANDLE, 400,
      {Item("~New Record", 401), Item("~Delete Record", 402), Item("P~roperties", 403),
       Item("~Sort", 283,
            {Item("~ICON", 442), Item("~Description", 443), Item("~User", 444), Item("~URL", 445),
             Item("~Serial Number", 446), Item("~Last Update", 447)}),
       Item("Copy ~Password", 440), Item("Copy ~User", 441), Item("~CopyTo", 293, {Item("blank", 2000)}),
       Item("~MoveTo", 294, {Item("blank", 2100)})});
}

}  // namespace tn
