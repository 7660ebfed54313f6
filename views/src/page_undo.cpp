// Deleting records and pages so that "Undo Delete" can bring them back at their places.
#include <algorithm>

#include "kit/menu_items.h"
#include "resources/command_ids.h"
#include "views/page_manager.h"

namespace tn {

void TnPageManegerClass::UpdateUndoItem() {
  if (Frame) EnableMenuItem(Frame, ids::EditMenu, ids::UndoDelete, !Deleted.Empty());
}

void TnPageManegerClass::DeleteSelectedRecord() {
  ContainerClass* page = CurrentPage();
  if (!page) return;
  KeyRecord taken{};
  std::size_t position = 0;
  if (!page->TakeSelectedRecord(taken, position)) return;
  auto deletion = std::make_unique<Deletion>();
  deletion->pageId = page->PageId;
  deletion->position = position;
  deletion->records.push_back(taken);
  Deleted.Add(std::move(deletion));
  UpdateUndoItem();
}

void TnPageManegerClass::DeleteCurrentPageForUndo() {
  ContainerClass* page = CurrentPage();
  if (!page) return;
  auto deletion = std::make_unique<Deletion>();
  deletion->wholePage = true;
  deletion->pageId = page->PageId;
  deletion->position = static_cast<std::size_t>(std::max<std::ptrdiff_t>(PagePosition(page), 0));
  deletion->name = page->PageName;
  deletion->info = page->PageInfo;
  deletion->application = page->Application;
  deletion->columns = page->Columns;
  deletion->passwordMode = page->PasswordMode;
  deletion->populated = page->Populated;
  deletion->records = page->TakeAllRecords();
  DeleteCurrentPage();
  Deleted.Add(std::move(deletion));
  UpdateUndoItem();
}

bool TnPageManegerClass::UndoDelete() {
  std::unique_ptr<Deletion> deletion = Deleted.TakeLatest();
  if (!deletion) return false;
  ContainerClass* page = nullptr;
  if (deletion->wholePage) {
    page = AddBlankPage(PageClientTemplate, deletion->position);
    if (!page) {
      Deleted.Add(std::move(deletion));
      return false;
    }
    page->PageName = deletion->name;
    page->PageInfo = deletion->info;
    page->Application = deletion->application;
    page->Columns = deletion->columns;
    page->PasswordMode = deletion->passwordMode;
    WinSendMsg(Notebook, BKM_SETTABTEXT, MPFROMLONG(page->PageId), MPFROMP(page->PageName.c_str()));
    const std::string& status = page->PageInfo.empty() ? page->PageName : page->PageInfo;
    WinSendMsg(Notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(page->PageId), MPFROMP(status.c_str()));
    page->SetupDetailView();
    for (KeyRecord& record : deletion->records) page->PutRecordBack(record, SIZE_MAX);
    page->Populated = deletion->populated;
    const std::ptrdiff_t position = PagePosition(page);
    if (position >= 0) SetPageMenuText(page->PageName, static_cast<std::size_t>(position));
    Deleted.PageRestored(deletion->pageId, page->PageId);
  } else {
    // The record's page is there: a later deletion of the page was undone first.
    page = FindPage(deletion->pageId);
    if (!page) page = CurrentPage();
    if (!page || deletion->records.empty()) return false;
    if (!page->DetailReady) page->SetupDetailView();
    page->PutRecordBack(deletion->records.front(), deletion->position);
  }
  WinSendMsg(Notebook, BKM_TURNTOPAGE, MPFROMLONG(page->PageId), nullptr);
  page->InvalidateRecords();
  UpdateUndoItem();
  return true;
}

}  // namespace tn
