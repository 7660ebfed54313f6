// The page client window: in-place edits taken over, the records' pop-up menu, Enter on a
// record, and the pop-up's commands.
#include "views/page_client.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/key_record.h"
#include "document/record_fields.h"
#include "resources/command_ids.h"
#include "runtime/system.h"
#include "views/page_manager.h"
#include "views/page_menu_ids.h"
#include "storage/fields.h"

namespace tn {

const CellDef NotebookDef = {CELL_CONTROL, WC_NOTEBOOK,
                             "",           WS_VISIBLE | BKS_TABBEDDIALOG | BKS_MAJORTABTOP,
                             NotebookId,   nullptr,
                             nullptr,      nullptr,
                             nullptr,      0};
const CellDef RecordContainerDef = {
    CELL_CONTROL, WC_CONTAINER, "", WS_VISIBLE | CCS_SINGLESEL, RecordContainerId, nullptr, nullptr,
    nullptr,      nullptr,      0};
const CellDef PageCellDef = {CELL_SIDEBYSIDE, nullptr, "Notebook page", 0, PageCellId, &RecordContainerDef,
                             nullptr,         nullptr, PageClientProc,  0};

namespace {

constexpr ULONG kMinEditBuffer = 4096;

// The pop-up's items that the main window carries out, and the commands they become.
struct Forward {
  USHORT item;
  USHORT command;
};
constexpr Forward kForwards[] = {
    {ids::PopupNewRecord, ids::NewRecord},
    {ids::PopupDeleteRecord, ids::DeleteRecord},
    {ids::PopupProperties, ids::ConfigureRecord},
    {ids::PopupSortByIcon, ids::SortByIcon},
    {ids::PopupSortByDescription, ids::SortByDescription},
    {ids::PopupSortByUser, ids::SortByUser},
    {ids::PopupSortByUrl, ids::SortByUrl},
    {ids::PopupSortBySerialNumber, ids::SortBySerialNumber},
    {ids::PopupSortByLastUpdate, ids::SortByLastUpdate},
    {ids::PopupCopyPassword, ids::CopyPassword},
    {ids::PopupCopyUser, ids::CopyUser},
};

void SendToFrame(USHORT command) {
  if (PageManager) WinSendMsg(PageManager->Frame, WM_COMMAND, MPFROMSHORT(command), nullptr);
}

// The field an edit changed: the description for the icon text or its column, else one
// of the free texts 3 to 7; 0 for a column that is not taken over.
std::int32_t EditedField(const CNREDITDATA& edit) {
  if (!edit.pFieldInfo || edit.pFieldInfo->offStruct == KeyRecordColumnOffsets[FieldDescription])
    return FieldDescription;
  for (std::int32_t f = FieldUser; f <= FieldMemo; ++f)
    if (edit.pFieldInfo->offStruct == KeyRecordColumnOffsets[f]) return f;
  return 0;
}

void EndEdit(const CNREDITDATA* edit) {
  if (!edit || !edit->pRecord) return;
  const std::int32_t field = EditedField(*edit);
  if (!field) return;
  KeyRecord& record = *KeyRecord::From(edit->pRecord);
  std::string oldPassword = record.Password ? record.Password : "";
  std::string text(std::max<ULONG>(edit->cbText + 1, kMinEditBuffer), '\0');
  WinQueryWindowText(WinWindowFromID(edit->hwndCnr, CID_MLE), static_cast<LONG>(text.size()), text.data());
  PCSZ typed = IsBlank(text.c_str()) ? BlankFieldText : text.c_str();
  PSZ& slot = FieldText(record, field);
  slot = CopyText(slot, typed);
  const bool passwordChanged = oldPassword != (record.Password ? record.Password : "");
  if (passwordChanged || IsBlank(record.LastUpdate))
    record.LastUpdate = TextFromString(record.LastUpdate, TodayText());
  // The copies may hold a password.
  SecureWipe(oldPassword.data(), oldPassword.size());
  SecureWipe(text.data(), text.size());
  if (PageManager) PageManager->NoteChange();
}

void ShowPopup(HWND client, PRECORDCORE record) {
  if (!record || !PageManager) return;
  POINTL at{};
  WinQueryPointerPos(HWND_DESKTOP, &at);
  // A click opens the menu over its record, under the pointer; a key opens it on the
  // cursored record, which the pointer may be nowhere near.
  if (ContainerClass* page = PageManager->CurrentPage()) {
    RECTL place{};
    QUERYRECORDRECT query{sizeof query, record, FALSE, 0};
    POINTL inside = at;
    WinMapWindowPoints(HWND_DESKTOP, page->CnrWindow, &inside, 1);
    if (WinSendMsg(page->CnrWindow, CM_QUERYRECORDRECT, MPFROMP(&place), MPFROMP(&query)) &&
        !WinPtInRect(0, &place, &inside)) {
      at = {place.xLeft + std::min<LONG>(16, (place.xRight - place.xLeft) / 2), place.yBottom};
      WinMapWindowPoints(page->CnrWindow, HWND_DESKTOP, &at, 1);
    }
  }
  WinMapWindowPoints(HWND_DESKTOP, client, &at, 1);
  HWND menu = PageManager->LoadPopupMenu();
  if (!menu) return;
  WinPopupMenu(client, client, menu, at.x, at.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
}

void Command(USHORT id) {
  for (const Forward& f : kForwards)
    if (f.item == id) return SendToFrame(f.command);
  if (!PageManager) return;
  const std::optional<PageItem> item = DecodePageItem(id);
  if (!item) return;
  if (item->kind == PageItemKind::PopupCopy) PageManager->CopySelectedRecordTo(item->index);
  if (item->kind == PageItemKind::PopupMove) PageManager->MoveSelectedRecordTo(item->index);
}

}  // namespace

MRESULT EXPENTRY PageClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CONTROL:
      switch (SHORT2FROMMP(mp1)) {
        case CN_BEGINEDIT: {
          // A middle click anywhere would paste a password selected in the editor.
          const auto* edit = static_cast<const CNREDITDATA*>(PVOIDFROMMP(mp2));
          if (edit && EditedField(*edit) == FieldPassword) PmSetSecretText(edit->hwndCnr, TRUE);
          break;
        }
        case CN_ENDEDIT: EndEdit(static_cast<const CNREDITDATA*>(PVOIDFROMMP(mp2))); break;
        case CN_COLUMNTITLE:
          if (ContainerClass* page = PageManager ? PageManager->CurrentPage() : nullptr)
            page->SortByColumn(static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2)));
          break;
        case CN_CONTEXTMENU: ShowPopup(hwnd, static_cast<PRECORDCORE>(PVOIDFROMMP(mp2))); break;
        case CN_ENTER: {
          // A double click on the URL opens it; anywhere else, or Enter, configures the record.
          const auto* note = static_cast<const NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2));
          const bool onUrl = note && note->pFieldInfo &&
                             note->pFieldInfo->offStruct == KeyRecordColumnOffsets[FieldURL];
          SendToFrame(onUrl ? ids::OpenUrl : ids::ConfigureRecord);
          break;
        }
        default: break;
      }
      return nullptr;
    case WM_COMMAND: Command(SHORT1FROMMP(mp1)); return nullptr;
    default: return CallPreviousProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tn
