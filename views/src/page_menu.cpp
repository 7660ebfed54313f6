// The page items of the "~CopyTo" and "~MoveTo" submenus: of the frame's menu, kept in
// step with the pages, and of the records' pop-up menu, made anew at each opening.
#include <string>

#include "kit/menu_items.h"
#include "views/page_client.h"
#include "views/page_manager.h"
#include "views/page_menu_ids.h"

namespace tn {
namespace {

// The placeholders the menu resources hold in each submenu.
constexpr ULONG kCopyPlaceholder = 2000;
constexpr ULONG kMovePlaceholder = 2100;

// A page name is data, not menu text: its tildes are shown, none marks a mnemonic.
std::string ItemText(const std::string& name) {
  std::string text;
  text.reserve(name.size());
  for (const char c : name) {
    text += c;
    if (c == '~') text += '~';
  }
  return text;
}

void AddPageItems(HWND menu, PageItemKind copy, PageItemKind move, std::size_t index,
                  const std::string& name) {
  const std::string text = ItemText(name);
  if (const USHORT id = PageItemId(copy, index)) InsertMenuItem(text.c_str(), id, CopyToSubmenuId, menu);
  if (const USHORT id = PageItemId(move, index)) InsertMenuItem(text.c_str(), id, MoveToSubmenuId, menu);
}

}  // namespace

void TnPageManegerClass::AddPageMenuEntries(std::size_t index) {
  if (index >= Pages.size()) return;
  AddPageItems(WinWindowFromID(Frame, FID_MENU), PageItemKind::MainCopy, PageItemKind::MainMove, index,
               Pages[index]->PageName);
}

void TnPageManegerClass::RemovePageMenuEntries() {
  HWND menu = WinWindowFromID(Frame, FID_MENU);
  for (std::size_t i = Pages.empty() ? 1 : Pages.size(); i-- > 0;) {
    if (const USHORT id = PageItemId(PageItemKind::MainMove, i)) DeleteMenuItem(id, MoveToSubmenuId, menu);
    if (const USHORT id = PageItemId(PageItemKind::MainCopy, i)) DeleteMenuItem(id, CopyToSubmenuId, menu);
  }
}

void TnPageManegerClass::RebuildPageMenuEntries() {
  for (std::size_t i = 0; i < Pages.size(); ++i) AddPageMenuEntries(i);
}

void TnPageManegerClass::SetPageMenuText(const std::string& name, std::size_t index) {
  HWND menu = WinWindowFromID(Frame, FID_MENU);
  const std::string text = ItemText(name);
  if (const USHORT id = PageItemId(PageItemKind::MainCopy, index))
    SetMenuItemText(text.c_str(), id, CopyToSubmenuId, menu);
  if (const USHORT id = PageItemId(PageItemKind::MainMove, index))
    SetMenuItemText(text.c_str(), id, MoveToSubmenuId, menu);
}

HWND TnPageManegerClass::LoadPopupMenu() {
  // The menu of the last opening has closed by now; it goes, so menus never pile up.
  if (PopupMenu) WinDestroyWindow(PopupMenu);
  PopupMenu = WinLoadMenu(Frame, NULLHANDLE, RecordPopupMenuId);
  if (!PopupMenu) return NULLHANDLE;
  DeleteMenuItem(kMovePlaceholder, MoveToSubmenuId, PopupMenu);
  DeleteMenuItem(kCopyPlaceholder, CopyToSubmenuId, PopupMenu);
  for (std::size_t i = 0; i < Pages.size(); ++i)
    AddPageItems(PopupMenu, PageItemKind::PopupCopy, PageItemKind::PopupMove, i, Pages[i]->PageName);
  return PopupMenu;
}

void TnPageManegerClass::CopySelectedRecordTo(std::size_t index) {
  ContainerClass* top = CurrentPage();
  KeyRecord* source = top ? top->SelectedRecord() : nullptr;
  if (!source || index >= Pages.size()) return;
  ContainerClass& target = *Pages[index];
  if (!target.DetailReady) target.SetupDetailView();
  target.CopyRecordInto(source);
  target.InvalidateRecords();
  NoteChange();
}

void TnPageManegerClass::MoveSelectedRecordTo(std::size_t index) {
  ContainerClass* top = CurrentPage();
  KeyRecord* source = top ? top->SelectedRecord() : nullptr;
  if (!source || index >= Pages.size()) return;
  ContainerClass& target = *Pages[index];
  if (!target.DetailReady) target.SetupDetailView();
  target.MoveRecordInto(source);
  top->RemoveSelectedRecord();
  target.InvalidateRecords();
  NoteChange();
}

}  // namespace tn
