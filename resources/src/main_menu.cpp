// Menu 255: the main window's menu bar. The "blank" items of Copy To and Move To hold the
// places of the page items until the first page brings its own.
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

PmMenuItemDef Separator() {
  PmMenuItemDef item;
  item.style = MIS_SEPARATOR;
  return item;
}

}  // namespace

void RegisterMainMenu() {
  PmAddMenuResource(
      NULLHANDLE, 255,
      {Item("~File", 256,
            {Item("~Load...", 257), Item("~Save...", 258), Item("Save ~as...", 259), Separator(),
             Item("~Import", 266), Item("~Export", 267), Separator(), Item("E~xit...", 264)}),
       Item(
           "~Page", 280,
           {Item("~New", 281), Item("~Delete", 282), Item("Show ~Expired", 262), Item("~Configure Page", 261),
            Item("~Sort", 283,
                 {Item("~ICON", 430), Item("~Description", 431), Item("~User", 432), Item("~URL", 433),
                  Item("~Serial Number", 434), Item("~Last Update", 435)})}),
       Item("~Record", 290,
            {Item("~New", 291), Item("~Delete", 292), Item("~CopyTo", 293, {Item("blank", 2000)}),
             Item("~MoveTo", 294, {Item("blank", 2100)}), Item("Configure ~Record", 260)}),
       Item("~View", 270, {Item("~Icon", 271), Item("~Detail", 272)}),
       // An item without text that does nothing.
       Item("", 4)});
}

}  // namespace tn
