// The "~Page" and "~View" menus and the page buttons of the toolbar: they act on the page
// on top of the notebook.
#include "resources/command_ids.h"
#include "dialogs/page_dialog.h"
#include "main_window.h"
#include "views/page_client.h"
#include "views/page_manager.h"

namespace tn {
namespace {

// The new page is taken to be the last entry of Pages, and the notebook is turned to it by its
// PageId. The empty check comes first because back() on an empty vector is undefined.
void NewPage() {
  PageManager->AddBlankPage(PageCellDef);
  if (PageManager->Pages.empty()) return;
  WinSendMsg(PageManager->Notebook, BKM_TURNTOPAGE, MPFROMLONG(PageManager->Pages.back()->PageId), nullptr);
}

// The dialog works on a copy in the block, so any answer but DID_OK leaves the page as it was.
void ConfigurePage(HWND client) {
  ContainerClass* page = PageManager->CurrentPage();
  if (!page) return;
  PageDialogBlock block;
  block.AppIcon = WinLoadFileIcon(page->Application.c_str(), FALSE);
  if (!block.AppIcon) block.AppIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, DefaultProgramIconId);
  block.Application = page->Application;
  block.PageName = page->PageName;
  block.PageInfo = page->PageInfo;
  block.Columns = page->Columns;
  if (RunPageDialog(client, block) != DID_OK) return;

  // The page on top is asked for again after the dialog, and the results go to the page found by
  // that id, not through the pointer taken before the dialog opened.
  HWND notebook = PageManager->Notebook;
  const ULONG pageId =
      LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
  WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(block.PageName.c_str()));
  WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(pageId), MPFROMP(block.PageInfo.c_str()));
  ContainerClass* shown = PageManager->FindPage(pageId);
  if (!shown) return;
  shown->PageName = block.PageName;
  shown->PageInfo = block.PageInfo;
  shown->Application = block.Application;
  shown->Columns = block.Columns;
  shown->ReconfigureColumns();
  // A negative position means the page is not in the list. It is tested before the cast, which
  // would turn -1 into a huge index.
  const std::ptrdiff_t position = PageManager->PagePosition(shown);
  if (position >= 0) PageManager->SetPageMenuText(shown->PageName, static_cast<std::size_t>(position));
  PageManager->NoteChange();
}

// The sort commands and the record field each compares.
std::int32_t SortKey(USHORT id) {
  switch (id) {
    case ids::SortByIcon: return FieldIcon;
    case ids::SortByDescription: return FieldDescription;
    case ids::SortByUser: return FieldUser;
    case ids::SortByUrl: return FieldURL;
    case ids::SortBySerialNumber: return FieldSerialNumber;
    case ids::SortByLastUpdate: return FieldLastUpdate;
  }
  // Zero means "not a sort command", so a field constant used above has to be nonzero for its
  // command to be recognised.
  return 0;
}

}  // namespace

// True means the id belongs here, even when there is no page to act on; Dispatch then stops. False
// lets it go on to RecordCommand and the handlers after it.
bool PageCommand(HWND client, USHORT id) {
  switch (id) {
    case ids::NewPage:
      NewPage();
      FocusRecords();
      return true;
    case ids::DeletePage:
      PageManager->DeleteCurrentPageForUndo();
      PageManager->NoteChange();
      FocusRecords();
      return true;
    case ids::ConfigurePage: ConfigurePage(client); return true;
  }
  // May be null, so each command below tests it before use and still counts as handled.
  ContainerClass* page = PageManager->CurrentPage();
  switch (id) {
    case ids::ShowExpired:
      if (page) page->ToggleExpiredFilter();
      return true;
    case ids::ShowHidePasswords:
      if (page) page->CyclePasswordMode();
      return true;
    case ids::IconView:
      if (page) page->SetView(CV_ICON | CA_DETAILSVIEWTITLES);
      return true;
    case ids::DetailView:
      // Back to the detail view every page starts in: its small icons and short rows.
      if (page) page->SetView(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
      return true;
  }
  // SortByUser, for example, yields FieldUser, and the records are sorted by it. The new order is
  // noted as a change, unlike the filter, password and view commands above.
  if (const std::int32_t key = SortKey(id)) {
    if (page) {
      page->SortRecords(key);
      PageManager->NoteChange();
    }
    return true;
  }
  return false;
}

}  // namespace tn
