// Menu 255: the main window's menu bar. The "blank" items of Copy To and Move To hold the
// places of the page items until the first page brings its own.
#include "resource_defs.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterMainMenu() {
  PmAddMenuResource(
      NULLHANDLE, 255,
      {MenuItem("~File", 256,
                {MenuItem("~Load...", 257), MenuItem("~Save...", 258), MenuItem("Save ~as...", 259),
                 MenuSeparator(), MenuItem("~Import", 266), MenuItem("~Export", 267),
                 MenuItem("Import ~from", ids::ImportFrom,
                          {MenuItem("~CSV...", ids::ImportCsv), MenuItem("~KeePass XML...", ids::ImportKeePassXml)}),
                 MenuItem("Export ~to", ids::ExportTo,
                          {MenuItem("~CSV...", ids::ExportCsv), MenuItem("~KeePass XML...", ids::ExportKeePassXml)}),
                 MenuSeparator(),
                 MenuItem("Change ~Passphrase...", ids::ChangePassphrase), MenuItem("En~crypt...", ids::Encrypt),
                 MenuItem("Loc~k", ids::Lock),
                 MenuSeparator(), MenuItem("Se~ttings...", ids::Settings), MenuSeparator(), MenuItem("E~xit...", 264)}),
       MenuItem("~Page", 280,
                {MenuItem("~New", 281), MenuItem("~Delete", 282), MenuItem("Show ~Expired", 262),
                 MenuItem("~Configure Page", 261),
                 MenuItem("~Sort", 283,
                          {MenuItem("~ICON", 430), MenuItem("~Description", 431), MenuItem("~User", 432),
                           MenuItem("~URL", 433), MenuItem("~Serial Number", 434),
                           MenuItem("~Last Update", 435)})}),
       MenuItem("~Record", 290,
                {MenuItem("~New", 291), MenuItem("~Delete", 292),
                 MenuItem("~CopyTo", 293, {MenuItem("blank", 2000)}),
                 MenuItem("~MoveTo", 294, {MenuItem("blank", 2100)}), MenuItem("Configure ~Record", 260)}),
       MenuItem("~View", 270, {MenuItem("~Icon", 271), MenuItem("~Detail", 272)}),
       // An item without text that does nothing.
       MenuItem("", 4)});
}

}  // namespace tn
