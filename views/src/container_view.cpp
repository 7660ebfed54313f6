// A page view: its views and columns, its record operations, sorting, the expired filter
// and the password display.
#include "views/container_view.h"

#include <algorithm>
#include <cstring>

#include "container_records.h"
#include "storage/fields.h"
#include "document/record_icon.h"
#include "runtime/datetime.h"

namespace tn {
namespace {

constexpr LONG kSplitBar = 180;
constexpr ULONG kTitleAttributes = CFA_STRING | CFA_LEFT | CFA_FITITLEREADONLY;
constexpr ULONG kTextAttributes = CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT;

double RealClock() { return Now(); }
ExpiryClock g_clock = RealClock;

PVOID Title(std::int32_t field) { return const_cast<char*>(FieldTitle(field).data()); }

// The sort key's field, with this bit for the descending order.
constexpr std::uintptr_t kDescending = 0x100;

// Called by the container during CM_SORTRECORD. The key is not a pointer but the number
// SortRecords packed: field 4 descending arrives as 0x104, and masking out 0x100 gives 4 back, so
// field numbers must stay below 0x100. A missing text sorts as an empty one.
SHORT CompareRecords(PRECORDCORE a, PRECORDCORE b, PVOID key) {
  const auto bits = reinterpret_cast<std::uintptr_t>(key);
  const auto field = static_cast<std::int32_t>(bits & ~kDescending);
  PCSZ s = FieldText(*KeyRecord::From(a), field);
  PCSZ t = FieldText(*KeyRecord::From(b), field);
  // Bytes as unsigned values: "Z" before "a", dates in time order.
  const int r = std::strcmp(s ? s : "", t ? t : "") * ((bits & kDescending) ? -1 : 1);
  // Reduced to -1, 0 or 1 before narrowing: strcmp may return any int, and one such as 65536 would
  // become 0 in a SHORT.
  return static_cast<SHORT>(r < 0 ? -1 : r > 0 ? 1 : 0);
}

struct FilterState {
  bool on;
  double now;
};

// Records for which this returns FALSE are hidden. With the filter off it accepts each record,
// which is how ToggleExpiredFilter brings the hidden ones back.
BOOL ShowUnderFilter(PRECORDCORE record, PVOID storage) {
  const auto* state = static_cast<const FilterState*>(storage);
  return !state->on || RecordExpired(*KeyRecord::From(record), state->now);
}

}  // namespace

void SetExpiryClock(ExpiryClock clock) { g_clock = clock ? clock : RealClock; }

// Both times count in days and the comparison is strict: with an expiry of 45000.0, a now of
// 45000.0 gives false and 45000.5 gives true, so a date without a time part has expired during its
// own day. A cleared ExpireCheck or a blank date means no expiry.
bool RecordExpired(const KeyRecord& record, double now) {
  if (record.ExpireCheck == 0 || IsBlank(record.ExpiryDate)) return false;
  // A text that is no date (a file from elsewhere) never expires: the record stays hidden
  // under the filter rather than being guessed at.
  const std::optional<TDateTime> expiry = TryStrToDate(record.ExpiryDate);
  return expiry && now - *expiry > 0.0;
}

namespace {
std::uint8_t g_newPagePasswordMode = PasswordMasked;
}  // namespace

void SetNewPagePasswordMode(std::uint8_t mode) {
  if (mode <= PasswordHidden) g_newPagePasswordMode = mode;
}
std::uint8_t NewPagePasswordMode() { return g_newPagePasswordMode; }

double ExpiryNow() { return g_clock(); }

// Moves now forward, so records that have already expired are counted too. With now at 45000.5 and
// 7 days, an expiry of 45007.0 counts and one of 45008.0 does not.
std::size_t RecordsExpiringWithin(const ContainerClass& page, double now, int days) {
  std::size_t count = 0;
  for (const KeyRecord* record : page.Records())
    if (RecordExpired(*record, now + days)) ++count;
  return count;
}

// Watching the container from the start covers the window being destroyed first: the records'
// texts are then released at WM_DESTROY, and the destructor finds no window and does nothing.
ContainerClass::ContainerClass(TnXMLDocClass* document, HWND cnrWindow)
    : Document(document), Columns(DefaultColumnLayout()), CnrWindow(cnrWindow) {
  WatchRecordTexts(cnrWindow);
}

ContainerClass::~ContainerClass() {
  // The container may outlive the view (a test's own window): its records and their texts
  // go now, the texts wiped.
  ReleaseAllRecords(CnrWindow);
}

void ContainerClass::SetView(ULONG attributes) {
  CNRINFO info{};
  info.cb = sizeof info;
  info.flWindowAttr = attributes;
  WinSendMsg(CnrWindow, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
  if (attributes & CV_ICON) WinSendMsg(CnrWindow, CM_ARRANGE, nullptr, nullptr);
}

// Creates the columns once; DetailReady keeps a second call from inserting them again, and later
// changes go through ReconfigureColumns. With fewer than two columns allocated, DetailReady stays
// false and a later call tries again.
void ContainerClass::SetupDetailView() {
  if (DetailReady) return;
  const std::int32_t count = Document ? Document->FieldCount() : RecordFieldCount;
  auto* first =
      static_cast<PFIELDINFO>(WinSendMsg(CnrWindow, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(count), nullptr));
  if (!first || !first->pNextFieldInfo) return;
  PFIELDINFO second = first->pNextFieldInfo;
  first->flData = CFA_BITMAPORICON | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT;
  first->flTitle = kTitleAttributes;
  first->pTitleData = Title(FieldIcon);
  first->offStruct = KeyRecordColumnOffsets[FieldIcon];
  second->flData = CFA_STRING | CFA_HORZSEPARATOR | CFA_LEFT;
  second->flTitle = kTitleAttributes;
  second->pTitleData = Title(FieldDescription);
  second->offStruct = KeyRecordColumnOffsets[FieldDescription];
  ConfigureColumns(second);
  FIELDINFOINSERT insert{sizeof insert, reinterpret_cast<PFIELDINFO>(CMA_FIRST), TRUE,
                         static_cast<ULONG>(count)};
  WinSendMsg(CnrWindow, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insert));
  SetSplit(second);
  DetailReady = true;
}

// Fills the columns after column2 by walking the chain from there; column p takes its field from
// Columns[p - 1]. It stops at the field count or the end of the chain, whichever comes first.
void ContainerClass::ConfigureColumns(PFIELDINFO column2) {
  const std::int32_t count = Document ? Document->FieldCount() : RecordFieldCount;
  PFIELDINFO column = column2;
  for (std::int32_t p = FirstField + 2; p <= count && column; ++p) {
    column = column->pNextFieldInfo;
    if (!column) break;
    std::int32_t id = Columns[p - 1].ColumnId;
    // A slot the page dialog or a file could not fill keeps its own field.
    if (id < FieldUser || id > LastField) id = p;
    // Assigned, not added to, so an invisible or read-only flag from an earlier layout or password
    // mode does not linger.
    column->flData = kTextAttributes | (id > FieldMemo ? CFA_FIREADONLY : 0);
    column->flTitle = kTitleAttributes;
    column->pTitleData = Title(id);
    column->offStruct = KeyRecordColumnOffsets[id];
    // The column shows the mask text in place of the password, and is read-only because an edit
    // would be directed at the mask.
    if (id == FieldPassword && PasswordMode == PasswordMasked) {
      column->offStruct = offsetof(KeyRecord, PasswordMask);
      column->flData |= CFA_FIREADONLY;
    }
    if (id == FieldPassword && PasswordMode == PasswordHidden) column->flData |= CFA_INVISIBLE;
    if (!Columns[p - 1].Displayed) column->flData |= CFA_INVISIBLE;
  }
}

void ContainerClass::SetSplit(PFIELDINFO column2) {
  CNRINFO info{};
  info.cb = sizeof info;
  info.pFieldInfoLast = column2;
  info.xVertSplitbar = kSplitBar;
  WinSendMsg(CnrWindow, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
}

// Applies changed Columns or PasswordMode to the columns the container already has;
// CM_INVALIDATEDETAILFIELDINFO makes it pick up what was written into them. Before the details
// view is set up it returns, and SetupDetailView reads the current settings later.
void ContainerClass::ReconfigureColumns() {
  auto* first = static_cast<PFIELDINFO>(
      WinSendMsg(CnrWindow, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
  if (!first || !first->pNextFieldInfo) return;
  PFIELDINFO second = first->pNextFieldInfo;
  first->flData = CFA_BITMAPORICON | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT;
  first->offStruct = KeyRecordColumnOffsets[FieldIcon];
  second->flData = CFA_STRING | CFA_HORZSEPARATOR | CFA_LEFT;
  second->offStruct = KeyRecordColumnOffsets[FieldDescription];
  ConfigureColumns(second);
  WinSendMsg(CnrWindow, CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
  SetSplit(second);
  DetailReady = true;
}

KeyRecord* ContainerClass::SelectedRecord() const {
  return KeyRecord::From(static_cast<PRECORDCORE>(
      WinSendMsg(CnrWindow, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED))));
}

HPOINTER ContainerClass::DefaultIcon() {
  if (!defaultIcon_) defaultIcon_ = DefaultRecordIcon();
  return defaultIcon_;
}

// The record belongs to the container's memory but is not inserted yet; the caller fills and
// inserts it. Populated makes BuildDocument write the page, even if its records are deleted later,
// as no removal here clears the flag.
KeyRecord* ContainerClass::AllocRecord() {
  KeyRecord* record = KeyRecord::From(static_cast<PRECORDCORE>(
      WinSendMsg(CnrWindow, CM_ALLOCRECORD, MPFROMLONG(KeyRecordExtraBytes), MPFROMSHORT(1))));
  if (!record) return nullptr;
  Populated = true;
  record->PasswordMask = PasswordMaskText;
  return record;
}

void ContainerClass::InsertAtEnd(KeyRecord* record, bool redraw) {
  RECORDINSERT insert{sizeof insert, reinterpret_cast<PRECORDCORE>(CMA_END),
                      nullptr,       static_cast<ULONG>(redraw ? TRUE : FALSE),
                      CMA_TOP,       1};
  WinSendMsg(CnrWindow, CM_INSERTRECORD, MPFROMP(record->Core()), MPFROMP(&insert));
}

KeyRecord* ContainerClass::NewRecord() {
  KeyRecord* record = AllocRecord();
  if (!record) return nullptr;
  record->core.pszIcon = CopyText(nullptr, "New Record");
  record->core.hptrIcon = DefaultIcon();
  record->IconPath = CopyText(nullptr, " ");
  for (std::int32_t f = FieldUser; f <= FieldMemo; ++f) FieldText(*record, f) = CopyText(nullptr, "New");
  const std::string today = TodayText();
  record->LastUpdate = TextFromString(nullptr, today);
  record->ExpiryDate = TextFromString(nullptr, today);
  record->ExpireCheck = 1;
  InsertAtEnd(record, true);
  // The keyboard goes on with the record just made: Enter opens it, F2 edits it.
  PRECORDCORE core = record->Core();
  WinSendMsg(CnrWindow, CM_SETRECORDEMPHASIS, MPFROMP(core), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
  WinSetFocus(HWND_DESKTOP, CnrWindow);
  return record;
}

void ContainerClass::RemoveSelectedRecord() {
  if (KeyRecord* selected = SelectedRecord()) {
    PRECORDCORE core = selected->Core();
    // Removed without CMA_FREE, so the record's memory is still valid while its texts are wiped;
    // only then does CM_FREERECORD give it back.
    WinSendMsg(CnrWindow, CM_REMOVERECORD, MPFROMP(&core), MPFROM2SHORT(1, CMA_INVALIDATE));
    // Out of the container, the record is nobody's but ours: its texts are wiped.
    ReleaseRecordTexts(*selected);
    WinSendMsg(CnrWindow, CM_FREERECORD, MPFROMP(&core), MPFROMSHORT(1));
  }
  InvalidateRecords(CMA_NOREPOSITION);
}

// Copies each text, so that both records can be changed and freed independently; only the icon
// handle is shared.
void ContainerClass::CopyRecordInto(const KeyRecord* source) {
  if (!source) return;
  KeyRecord* record = AllocRecord();
  if (!record) return;
  record->core.pszIcon = CopyText(nullptr, source->core.pszIcon);
  record->core.hptrIcon = source->core.hptrIcon;
  record->IconPath = CopyText(nullptr, source->IconPath);
  for (std::int32_t f = FieldUser; f <= LastField; ++f)
    FieldText(*record, f) = CopyText(nullptr, FieldText(*source, f));
  record->ExpireCheck = source->ExpireCheck;
  InsertAtEnd(record, true);
}

// Takes the texts without copying them: the record is copied bytewise, then the source's text
// pointers are cleared so that freeing it cannot free texts the new record owns. The emptied
// source stays in its container for the caller to remove. If allocation fails, the source keeps
// its texts.
void ContainerClass::MoveRecordInto(KeyRecord* source) {
  if (!source) return;
  KeyRecord* record = AllocRecord();
  if (!record) return;
  std::memcpy(static_cast<void*>(record), source, sizeof(KeyRecord));
  record->core.preccNextRecord = nullptr;
  // The texts are the new record's alone from here on.
  for (std::int32_t f = FirstField; f <= LastField; ++f) FieldText(*source, f) = nullptr;
  InsertAtEnd(record, true);
}

void ContainerClass::SortRecords(std::int32_t key, bool descending) {
  if (!IsFieldNumber(key)) return;
  const std::uintptr_t bits = static_cast<std::uintptr_t>(key) | (descending ? kDescending : 0);
  WinSendMsg(CnrWindow, CM_SORTRECORD, reinterpret_cast<MPARAM>(&CompareRecords), reinterpret_cast<MPARAM>(bits));
  SortKey = key;
  SortDescending = descending;
  // The arrow goes into the title of the column that shows the key.
  PFIELDINFO column = static_cast<PFIELDINFO>(
      WinSendMsg(CnrWindow, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
  // Columns are matched by the offset they show, since their order can vary. A masked password
  // column shows the mask's offset, so it does not match and column ends up null.
  const ULONG offset = KeyRecordColumnOffsets[key];
  while (column && column->offStruct != offset) column = column->pNextFieldInfo;
  WinSendMsg(CnrWindow, CM_SETSORTARROW, MPFROMP(column), MPFROMLONG(descending ? FALSE : TRUE));
}

// Maps the clicked column back to its field. A different column sorts ascending; a second click on
// it finds key == SortKey with SortDescending false and sorts descending, and a third sorts
// ascending again. The password column is passed over.
void ContainerClass::SortByColumn(const FIELDINFO* column) {
  if (!column) return;
  for (std::int32_t key = FirstField; key <= LastField; ++key) {
    if (key == FieldPassword || column->offStruct != KeyRecordColumnOffsets[key]) continue;
    SortRecords(key, key == SortKey && !SortDescending);
    return;
  }
}

void ContainerClass::ToggleExpiredFilter() {
  ShowExpired = !ShowExpired;
  // Off: the negative value that stands for the desktop's normal window background.
  const ULONG background = ShowExpired ? ExpiredFilterBackground : DefaultBackgroundIndex;
  WinSetPresParam(CnrWindow, PP_BACKGROUNDCOLOR, sizeof background, const_cast<ULONG*>(&background));
  // The clock is read once, so the records are judged against the same moment. The state lives on
  // the stack, so the message must be sent, not posted.
  FilterState state{ShowExpired, g_clock()};
  WinSendMsg(CnrWindow, CM_FILTER, reinterpret_cast<MPARAM>(&ShowUnderFilter), MPFROMP(&state));
}

void ContainerClass::CyclePasswordMode() {
  // Relies on PasswordHidden being the largest mode: from there it wraps to PasswordShown,
  // otherwise it steps to the next value.
  PasswordMode = static_cast<std::uint8_t>(PasswordMode == PasswordHidden ? PasswordShown : PasswordMode + 1);
  ReconfigureColumns();
}

void ContainerClass::InvalidateRecords(ULONG flags) {
  WinSendMsg(CnrWindow, CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, flags));
}

std::vector<KeyRecord*> ContainerClass::Records() const { return ContainerRecords(CnrWindow); }

namespace {
// The record's texts go to into; the record keeps none, so freeing it frees no text.
void HandOverTexts(KeyRecord& record, KeyRecord& into) {
  // Overwrites into as a whole, link and attributes included, and releases nothing it held, so
  // into must come in without texts of its own.
  std::memcpy(static_cast<void*>(&into), &record, sizeof(KeyRecord));
  for (std::int32_t f = FirstField; f <= LastField; ++f) FieldText(record, f) = nullptr;
}
}  // namespace

// The position is looked up before the removal, while the record is still in the list. With
// nothing selected, into and position stay untouched.
bool ContainerClass::TakeSelectedRecord(KeyRecord& into, std::size_t& position) {
  KeyRecord* selected = SelectedRecord();
  if (!selected) return false;
  const std::vector<KeyRecord*> records = Records();
  position = static_cast<std::size_t>(std::find(records.begin(), records.end(), selected) - records.begin());
  PRECORDCORE core = selected->Core();
  WinSendMsg(CnrWindow, CM_REMOVERECORD, MPFROMP(&core), MPFROM2SHORT(1, CMA_INVALIDATE));
  HandOverTexts(*selected, into);
  WinSendMsg(CnrWindow, CM_FREERECORD, MPFROMP(&core), MPFROMSHORT(1));
  InvalidateRecords(CMA_NOREPOSITION);
  return true;
}

// The texts are handed over before the message that frees the records, whose memory is gone
// afterwards. The caller owns the texts in the result.
std::vector<KeyRecord> ContainerClass::TakeAllRecords() {
  const std::vector<KeyRecord*> records = Records();
  std::vector<KeyRecord> taken(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) HandOverTexts(*records[i], taken[i]);
  WinSendMsg(CnrWindow, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE));
  return taken;
}

KeyRecord* ContainerClass::PutRecordBack(KeyRecord& from, std::size_t position) {
  KeyRecord* record = AllocRecord();
  if (!record) return nullptr;
  // HandOverTexts overwrites the whole core, so the link and attributes the container gave the new
  // record are saved first and put back below.
  const RECORDCORE fresh = record->core;
  HandOverTexts(from, *record);
  record->core.preccNextRecord = fresh.preccNextRecord;
  record->core.flRecordAttr = fresh.flRecordAttr;
  record->PasswordMask = PasswordMaskText;
  const std::vector<KeyRecord*> records = Records();
  // The insertion goes after a given record, hence position - 1: with 5 records, position 2
  // inserts after records[1], 0 goes first and 5 or more goes last. The list does not hold the new
  // record yet.
  PRECORDCORE after = position == 0               ? reinterpret_cast<PRECORDCORE>(CMA_FIRST)
                      : position >= records.size() ? reinterpret_cast<PRECORDCORE>(CMA_END)
                                                   : records[position - 1]->Core();
  RECORDINSERT insert{sizeof insert, after, nullptr, TRUE, CMA_TOP, 1};
  WinSendMsg(CnrWindow, CM_INSERTRECORD, MPFROMP(record->Core()), MPFROMP(&insert));
  WinSendMsg(CnrWindow, CM_SETRECORDEMPHASIS, MPFROMP(record->Core()),
             MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
  return record;
}

// Holds pointers, not copies: they are valid only until a record is freed.
void ContainerClass::SnapshotRecords() { Snapshot = Records(); }

}  // namespace tn
