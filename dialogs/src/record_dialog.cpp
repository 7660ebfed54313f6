/*
 * Edits one record: its texts, icon file and expiry date. InitDialog builds a RecordDialogState on
 * the window, fills the fields from the caller's block and remembers how they read; Accept writes
 * texts and dates back on OK, whereas a chosen icon path goes into the block at once. Dates are
 * left to ExpirySpins, and the Password field's changes keep the strength display up to date.
 * Release undoes the subclassing, empties the fields and frees the icons.
 */
#include "dialogs/record_dialog.h"

#include <array>
#include <memory>

#include "resources/command_ids.h"
#include "dialogs/dropped_file.h"
#include "storage/fields.h"
#include "document/record_icon.h"
#include "dialogs/browse_file.h"
#include "drop_areas.h"
#include "entry_texts.h"
#include "expiry_spins.h"
#include "dialogs/generator_dialog.h"
#include "runtime/system.h"
#include "settings/settings.h"
#include "strength_bar.h"

namespace tn {
namespace {

struct FieldOfItem {
  ULONG item;
  std::int32_t field;
};
// The order here is also the order of the state's shown texts: the same index names a field and
// its remembered text, and a new row enlarges that array by itself.
constexpr FieldOfItem kFields[] = {
    {DescriptionField, FieldDescription},   {UserField, FieldUser},
    {PasswordField, FieldPassword},         {UrlField, FieldURL},
    {SerialNumberField, FieldSerialNumber}, {MemoField, FieldMemo},
};

// Made by InitDialog and deleted by Release, which frees the icons itself; the destructor sees to
// the texts. Copying is ruled out, as a copy would name the same icons and hold the password
// again.
struct RecordDialogState {
  explicit RecordDialogState(HWND dlg) : dates(dlg) {}
  RecordDialogState(const RecordDialogState&) = delete;
  RecordDialogState& operator=(const RecordDialogState&) = delete;
  ~RecordDialogState() {
    // The whole capacity is wiped, since a buffer can hold old characters beyond the text's
    // present end.
    for (std::string& text : shown) SecureWipe(text.data(), text.capacity());  // a password among them
  }
  RecordDialogBlock* block = nullptr;
  PFNWP iconBoxPrevious = nullptr;
  RECTL dropArea{};
  ExpirySpins dates;
  std::array<std::string, std::size(kFields)> shown;
  HPOINTER defaultProgramIcon = NULLHANDLE;
  HPOINTER droppedIcon = NULLHANDLE;  // loaded here, shown in the icon box
};

RecordDialogState* StateOf(HWND dlg) {
  return static_cast<RecordDialogState*>(WinQueryWindowPtr(dlg, QWL_USER));
}

// Only the name counts: the icon box shows the file's icon when it is an icon file, and
// the caller loads it again from IconPath after OK.
void IconFileChosen(HWND dlg, RecordDialogState& s, std::string path) {
  if (path.empty()) return;
  s.block->IconPath = std::move(path);
  HPOINTER icon = NULLHANDLE;
  if (!LoadRecordIcon(s.block->IconPath.c_str(), icon)) {
    WinDestroyPointer(icon);  // the default record icon, not wanted here
    return;
  }
  ShowDroppedIcon(dlg, IconBox, s.defaultProgramIcon, icon);
  // The box has its new icon by now, so the earlier one is no longer on show when it is freed.
  if (s.droppedIcon) WinFreeFileIcon(s.droppedIcon);
  s.droppedIcon = icon;
}

// "Browse...": an icon file chosen instead of dropped.
void BrowseForIcon(HWND dlg, RecordDialogState& s) {
  std::string path;
  if (BrowseForFile(dlg, "Choose the Record's Icon", s.block->IconPath, "*.ico", path))
    IconFileChosen(dlg, s, std::move(path));
}

MRESULT EXPENTRY IconBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The state hangs on the dialog, which is the icon box's parent.
  const HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
  RecordDialogState* s = StateOf(dlg);
  switch (msg) {
    case DM_DRAGOVER: return AcceptDrag();
    case DM_DROP:
      if (s) IconFileChosen(dlg, *s, DroppedFileName(static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))));
      return nullptr;
  }
  return s && s->iconBoxPrevious ? s->iconBoxPrevious(hwnd, msg, mp1, mp2)
                                 : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Runs once at the start and again on each change of the field; the copy read for rating is wiped
// straight away.
void PasswordChanged(HWND dlg) {
  std::string password = DlgItemText(dlg, PasswordField);
  ShowStrength(dlg, ids::RecStrengthBar, ids::RecStrengthWord, password);
  SecureWipe(password);
}

void InitDialog(HWND dlg, RecordDialogBlock* block) {
  auto* s = new RecordDialogState(dlg);
  s->block = block;
  // Attached before the icon box is subclassed, because IconBoxProc looks the state up.
  WinSetWindowPtr(dlg, QWL_USER, s);
  s->defaultProgramIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, DefaultProgramIconId);
  s->iconBoxPrevious = WinSubclassWindow(WinWindowFromID(dlg, IconBox), IconBoxProc);
  s->dropArea = ControlArea(dlg, IconDropGroup);
  WinSendDlgItemMsg(dlg, IconBox, SM_SETHANDLE, MPFROMP(block->IconHandle), nullptr);
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    s->shown[i] = SetEntryText(dlg, kFields[i].item, block->Text(kFields[i].field));
  // The box says the opposite of the block's flag: it is checked when the record has no expiry.
  WinSendDlgItemMsg(dlg, NoExpiryCheck, BM_SETCHECK, MPFROMSHORT(block->HasExpiry ? 0 : 1), nullptr);
  // The spins get a date even when the record does not expire, so there is one to start from if
  // the box is cleared.
  s->dates.Start(block->ExpiryDate);
  // Rates the password the record came with, without waiting for a first change.
  PasswordChanged(dlg);
}

// A generated password goes into the Password field, as if typed there.
void Generate(HWND dlg) {
  GeneratorBlock generated;
  // The saved options are a starting point; what is changed in the generator's dialog holds for
  // this password and is not written back here.
  generated.Options = TnSettings::Current().Generator;
  // Setting the text makes the entry field send EN_CHANGE, which brings the strength display up to
  // date. Any result but 1 leaves the field alone.
  if (RunGeneratorDialog(dlg, generated) == 1) WinSetDlgItemText(dlg, PasswordField, generated.Password.c_str());
  SecureWipe(generated.Password);
}

void Accept(HWND dlg, RecordDialogState& s) {
  RecordDialogBlock& b = *s.block;
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    TakeEntryText(dlg, kFields[i].item, s.shown[i], b.Text(kFields[i].field));
  // The date is stored even when the record does not expire. Spins left at February 31, 2023 are
  // saved as February 28.
  const TDateTime expiry = s.dates.Read();
  b.HasExpiry = SHORT1FROMMR(WinSendDlgItemMsg(dlg, NoExpiryCheck, BM_QUERYCHECK, nullptr, nullptr)) == 0;
  b.ExpiryDate = DateToStr(expiry);
  // OK marks the record as updated today, whether or not a field was changed.
  b.LastUpdate = TodayText();
  WinDismissDlg(dlg, DID_OK);
}

void Release(HWND dlg) {
  std::unique_ptr<RecordDialogState> s(StateOf(dlg));
  if (!s) return;
  WinSetWindowPtr(dlg, QWL_USER, nullptr);
  if (HWND box = WinWindowFromID(dlg, IconBox)) {
    // Once the state is gone IconBoxProc could not find the previous procedure, so the box gets it
    // back here.
    WinSubclassWindow(box, s->iconBoxPrevious);
    // The box returns to the block's icon before the dropped one is freed below, so it is not left
    // with a freed handle.
    WinSendMsg(box, SM_SETHANDLE, MPFROMP(s->block->IconHandle), nullptr);
  }
  // The fields held a password in the clear.
  for (const FieldOfItem& f : kFields) WinSetDlgItemText(dlg, f.item, "");
  if (s->droppedIcon) WinFreeFileIcon(s->droppedIcon);
  if (s->defaultProgramIcon) WinDestroyPointer(s->defaultProgramIcon);
}

}  // namespace

MRESULT EXPENTRY RecordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Still null during WM_INITDLG, as the state is made in that very message.
  RecordDialogState* s = StateOf(hwnd);
  switch (msg) {
    case WM_INITDLG:
      InitDialog(hwnd, static_cast<RecordDialogBlock*>(PVOIDFROMMP(mp2)));
      // A middle click anywhere would paste a password selected here.
      PmSetSecretText(WinWindowFromID(hwnd, PasswordField), TRUE);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (!s) break;
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK: Accept(hwnd, *s); return nullptr;
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return nullptr;
        // Today's year is inside the limits, because Start widens them to include it.
        case TodayButton: s->dates.Show(Date()); return nullptr;
        case Plus30Button: s->dates.Step(30); return nullptr;
        case Minus30Button: s->dates.Step(-30); return nullptr;
        case ids::RecGenerateButton: Generate(hwnd); return nullptr;
        case ids::BrowseIconButton: BrowseForIcon(hwnd, *s); return nullptr;
      }
      return nullptr;
    case WM_CONTROL:
      if (s && SHORT1FROMMP(mp1) == PasswordField && SHORT2FROMMP(mp1) == EN_CHANGE) PasswordChanged(hwnd);
      break;
    case DM_DRAGOVER:
      if (s) return DragOverArea(hwnd, s->dropArea, mp2);
      break;
    case DM_DROP:
      // A drop elsewhere on the dialog takes the same path as one on the icon box, and an empty
      // name is ignored there.
      if (s) IconFileChosen(hwnd, *s, DroppedFileName(static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))));
      return nullptr;
    case WM_DESTROY: Release(hwnd); break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG RunRecordDialog(HWND owner, RecordDialogBlock& block) {
  // The strength bar's window class is registered first, so that it exists when the dialog creates
  // its controls.
  RegisterStrengthBar(WinQueryAnchorBlock(owner));
  return WinDlgBox(HWND_DESKTOP, owner, RecordDlgProc, NULLHANDLE, RecordDialogId, &block);
}

}  // namespace tn
