// Menu 255: the main window's menu bar. The "blank" items of Copy To and Move To hold the
// places of the page items until the first page brings its own.
#include "resource_defs.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterMainMenu() {
  PmAddMenuResource(
      NULLHANDLE, ids::MainMenu,
      {MenuItem("~File", ids::FileMenu,
                {MenuItem("~Load...\tCtrl+O", ids::Load), MenuItem("~Save...\tCtrl+S", ids::Save),
                 MenuItem("Save ~as...\tCtrl+Shift+S", ids::SaveAs), MenuSeparator(),
                 MenuItem("~Import", ids::Import), MenuItem("~Export", ids::Export),
                 MenuItem("Import ~from", ids::ImportFrom,
                          {MenuItem("~CSV...", ids::ImportCsv),
                           MenuItem("~KeePass XML...", ids::ImportKeePassXml)}),
                 MenuItem("Export ~to", ids::ExportTo,
                          {MenuItem("~CSV...", ids::ExportCsv),
                           MenuItem("~KeePass XML...", ids::ExportKeePassXml)}),
                 MenuSeparator(), MenuItem("Change ~Passphrase...", ids::ChangePassphrase),
                 MenuItem("En~crypt...", ids::Encrypt), MenuItem("Loc~k\tCtrl+L", ids::Lock), MenuSeparator(),
                 MenuItem("Settin~gs...", ids::Settings), MenuSeparator(),
                 MenuItem("E~xit...\tCtrl+Q", ids::Exit)}),
       // Undo and find.
       MenuItem("~Edit", ids::EditMenu,
                {DisabledMenuItem("~Undo Delete\tCtrl+Z", ids::UndoDelete), MenuSeparator(),
                 MenuItem("~Find\tCtrl+F", ids::Find)}),
       MenuItem(
           "~Page", ids::PageMenu,
           {MenuItem("~New\tCtrl+Shift+N", ids::NewPage), MenuItem("~Delete", ids::DeletePage),
            MenuItem("Show ~Expired", ids::ShowExpired), MenuItem("~Configure Page", ids::ConfigurePage),
            MenuItem("~Sort", ids::SortMenu,
                     {MenuItem("~ICON", ids::SortByIcon), MenuItem("~Description", ids::SortByDescription),
                      MenuItem("~User", ids::SortByUser), MenuItem("~URL", ids::SortByUrl),
                      MenuItem("~Serial Number", ids::SortBySerialNumber),
                      MenuItem("~Last Update", ids::SortByLastUpdate)}),
            // Turning the pages from the keyboard.
            MenuSeparator(), MenuItem("~Previous Page\tCtrl+PgUp", ids::PreviousPage),
            MenuItem("Ne~xt Page\tCtrl+PgDn", ids::NextPage)}),
       MenuItem("~Record", ids::RecordMenu,
                {MenuItem("~New\tCtrl+N", ids::NewRecord), MenuItem("~Delete\tDel", ids::DeleteRecord),
                 MenuItem("~CopyTo", ids::CopyToMenu, {MenuItem("blank", ids::CopyToPlaceHolder)}),
                 MenuItem("~MoveTo", ids::MoveToMenu, {MenuItem("blank", ids::MoveToPlaceHolder)}),
                 MenuItem("Configure ~Record\tCtrl+E", ids::ConfigureRecord),
                 // The record's texts and its page's program from the keyboard.
                 MenuSeparator(), MenuItem("Copy ~Password\tCtrl+C", ids::CopyPassword),
                 MenuItem("Copy ~User\tCtrl+B", ids::CopyUser), MenuItem("~Open URL\tCtrl+U", ids::OpenUrl),
                 MenuItem("Run Pro~gram\tCtrl+R", ids::RunProgram)}),
       MenuItem("~View", ids::ViewMenu,
                {MenuItem("~Icon", ids::IconView), MenuItem("~Detail", ids::DetailView),
                 // The eye button's command.
                 MenuSeparator(), MenuItem("Show/~Hide Passwords\tCtrl+H", ids::ShowHidePasswords)}),
       // An item without text that does nothing.
       MenuItem("", ids::EmptyMenuItem)});
}

}  // namespace tn
