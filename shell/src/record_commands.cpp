// The "~Record" menu, the record buttons of the toolbar and the pop-up menu's clipboard
// items: they act on the selected record of the page on top.
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "dialogs/record_dialog.h"
#include "document/record_fields.h"
#include "document/record_icon.h"
#include "generator/password_generator.h"
#include "main_window.h"
#include "unused_name.h"
#include "runtime/system.h"
#include "settings/settings.h"
#include "views/page_manager.h"
#include "views/page_menu_ids.h"
#include "resources/command_ids.h"
#include "storage/fields.h"

namespace tn {
namespace {

const char* Text(PCSZ text) { return text ? text : ""; }

std::string g_keyRingToBe;

// The name a key ring that was never named gets: the one it was started on, or, in the
// current directory, "new" with the run's extension, unless something of that name is
// there already (an earlier run's key ring, or the one this run could not read), which
// the first save would replace; then "new-2", "new-3" and so on. A plain key ring never
// takes a name that says it is encrypted.
std::string NewKeyRingName(bool encrypted) {
  const std::string named = std::exchange(g_keyRingToBe, std::string());
  const std::string folder = ExtractFilePath(named);
  if (!named.empty() && !FileNameTaken(named) && HasEncryptedExtension(named) == encrypted &&
      DirectoryExists(folder.empty() ? "." : folder))
    return named;
  return UnusedFileName("new", encrypted ? ".crp" : ".xml");
}

bool ConfigureRecord(HWND client);

// The new record opens in Record Configuration at once, with a new password; Cancel there
// takes it away again.
void NewRecord(HWND client) {
  ContainerClass* page = PageManager->CurrentPage();
  if (!page) return;
  if (!page->DetailReady) page->SetupDetailView();
  const bool wasPopulated = page->Populated;
  KeyRecord* record = page->NewRecord();
  if (!record) return;
  std::string password = GeneratePassword(TnSettings::Current().Generator);
  FieldText(*record, FieldPassword) = CopyText(FieldText(*record, FieldPassword), password.c_str());
  SecureWipe(password);
  page->InvalidateRecords();
  if (!ConfigureRecord(client)) {
    page->RemoveSelectedRecord();
    page->Populated = wasPopulated;
    return;
  }
  // A key ring that was never named is saved in the current directory from now on.
  if (PageManager->Document.FileName.empty()) {
    const std::string name = NewKeyRingName(PageManager->Document.Encrypted);
    if (ClaimKeyRing(name, KeyRingUse::Save)) PageManager->SetFileName(name);
  }
  PageManager->NoteChange();
}

// True after OK.
bool ConfigureRecord(HWND client) {
  ContainerClass* page = PageManager->CurrentPage();
  KeyRecord* record = page ? page->SelectedRecord() : nullptr;
  if (!record) return false;
  RecordDialogBlock block;
  block.IconHandle = record->core.hptrIcon;
  for (std::int32_t field = FieldIcon; field <= FieldExpiryDate; ++field)
    block.Text(field) = Text(FieldText(*record, field));
  block.HasExpiry = record->ExpireCheck != 0;
  if (RunRecordDialog(client, block) != DID_OK) return false;

  HPOINTER icon = NULLHANDLE;
  if (LoadRecordIcon(block.IconPath.c_str(), icon))
    record->IconPath = CopyText(record->IconPath, block.IconPath.c_str());
  record->core.hptrIcon = icon;
  record->core.pszIcon = CopyText(record->core.pszIcon, block.Description.c_str());
  record->ExpireCheck = block.HasExpiry ? 1 : 0;
  for (std::int32_t field :
       {FieldUser, FieldPassword, FieldURL, FieldSerialNumber, FieldMemo, FieldExpiryDate}) {
    const std::string& text = block.Text(field);
    FieldText(*record, field) =
        CopyText(FieldText(*record, field), IsBlank(text.c_str()) ? BlankFieldText : text.c_str());
  }
  record->LastUpdate = TextFromString(record->LastUpdate, TodayText());
  page->InvalidateRecords(CMA_NOREPOSITION);
  PageManager->NoteChange();
  return true;
}

// A URL left blank is no argument at all: the program starts as if opened by itself.
void RunPageProgram(const KeyRecord& record) {
  const char* url = Text(record.Url);
  PageManager->RunProgram(PageManager->CurrentPage()->Application,
                          std::strcmp(url, BlankFieldText) == 0 ? "" : url);
}

KeyRecord* Selected() {
  ContainerClass* page = PageManager->CurrentPage();
  return page ? page->SelectedRecord() : nullptr;
}

}  // namespace

void NameKeyRingToBe(const std::string& fileName) { g_keyRingToBe = fileName; }

bool RecordCommand(HWND client, USHORT id) {
  switch (id) {
    case ids::NewRecord: NewRecord(client); return true;
    case ids::DeleteRecord:
      if (ContainerClass* page = PageManager->CurrentPage()) {
        const bool removes = page->SelectedRecord() != nullptr;
        PageManager->DeleteSelectedRecord();
        if (removes) PageManager->NoteChange();
      }
      return true;
    case ids::ConfigureRecord: ConfigureRecord(client); return true;
    case ids::RunProgram:
      if (KeyRecord* record = Selected()) RunPageProgram(*record);
      return true;
    case ids::CopyPassword:
      if (KeyRecord* record = Selected()) {
        PageManager->CopyToClipboard(Text(record->Password));
        ForgetPasswordLater();
      }
      return true;
    case ids::CopyUser:
      if (KeyRecord* record = Selected()) PageManager->CopyToClipboard(Text(record->User));
      return true;
  }
  if (const auto item = DecodePageItem(id)) {
    if (item->kind == PageItemKind::MainCopy) PageManager->CopySelectedRecordTo(item->index);
    if (item->kind == PageItemKind::MainMove) PageManager->MoveSelectedRecordTo(item->index);
    return item->kind == PageItemKind::MainCopy || item->kind == PageItemKind::MainMove;
  }
  return false;
}

}  // namespace tn
