#pragma once
// One page's view: its settings and its container window of KeyRecords, which the page
// view owns. Destroying a page view wipes and frees every record's texts and frees the
// records; the container window itself goes with its page's cell.
#include <cstdint>
#include <string>
#include <vector>

#include "document/key_record.h"
#include "document/record_fields.h"
#include "document/xml_doc.h"
#include "pm/pm.h"

namespace tn {

// How a page shows passwords.
enum : std::uint8_t { PasswordShown = 0, PasswordMasked = 1, PasswordHidden = 2 };

// How a page made from now on shows its passwords: masked, unless the settings choose
// another way for the run.
void SetNewPagePasswordMode(std::uint8_t mode);
std::uint8_t NewPagePasswordMode();

// The filter's colours: on, a pale magenta; off, the desktop's normal window background.
inline constexpr ULONG ExpiredFilterBackground = 0xFFAAFF;
inline constexpr ULONG DefaultBackgroundIndex = 0xFFFFFFEF;

class ContainerClass {
 public:
  ContainerClass(TnXMLDocClass* document, HWND cnrWindow);
  ~ContainerClass();
  ContainerClass(const ContainerClass&) = delete;
  ContainerClass& operator=(const ContainerClass&) = delete;

  ULONG PageId = 0;
  TnXMLDocClass* Document;  // not owned
  std::string PageName;
  std::string PageInfo;
  std::string Application;  // full path of the page's program; empty for none
  bool ShowExpired = false;
  ColumnLayout Columns;
  std::uint8_t PasswordMode = NewPagePasswordMode();
  bool Populated = false;
  bool DetailReady = false;
  HWND CnrWindow;
  std::vector<KeyRecord*> Snapshot;  // only between SnapshotRecords and FreeSnapshot

  // Reads the page's Style and its count records from a Page element; sets Populated.
  // Returns the first record, or none for a page without records.
  KeyRecord* FillContainer(const TDOMElement* pageElement, std::int32_t count);

  // CV_ICON, CV_DETAIL or CV_DETAIL | CV_MINI, with CA_DETAILSVIEWTITLES; icons are
  // arranged in the icon view.
  void SetView(ULONG attributes);
  // Inserts the nine detail columns (once).
  void SetupDetailView();
  // Re-applies Columns and PasswordMode; nothing before SetupDetailView.
  void ReconfigureColumns();

  // The record with selection emphasis, or none.
  KeyRecord* SelectedRecord() const;
  // Appends a "New Record"; sets Populated.
  KeyRecord* NewRecord();
  // Takes the selected record out of the page, wipes and frees its texts and frees it;
  // with none selected only redraws. Populated is unchanged.
  void RemoveSelectedRecord();
  // Appends an independent copy of source (of any page); none does nothing.
  void CopyRecordInto(const KeyRecord* source);
  // Appends a record that takes over source's texts: source keeps none of them, so the
  // RemoveSelectedRecord on its page that follows frees only the record itself.
  void MoveRecordInto(KeyRecord* source);
  // Ascending (or descending) by the bytes of field key (1 to 9), a missing text as the
  // empty text; the key's column title shows the order with an arrow.
  void SortRecords(std::int32_t key, bool descending = false);
  // A click on a column's title: sorted by it, the other way round when it was already.
  // The password's column does not sort.
  void SortByColumn(const FIELDINFO* column);
  std::int32_t SortKey = 0;
  bool SortDescending = false;
  void ToggleExpiredFilter();
  // Shown, masked, hidden, shown.
  void CyclePasswordMode();
  // Redraws every record (after records were added or changed).
  void InvalidateRecords(ULONG flags = 0);

  // The records in container order, those the filter hides included.
  void SnapshotRecords();
  std::size_t RecordCount() const { return Snapshot.size(); }
  KeyRecord* RecordAt(std::size_t i) const { return i < Snapshot.size() ? Snapshot[i] : nullptr; }
  void FreeSnapshot() { Snapshot.clear(); }

  // The page's records in container order (for tests and the snapshot).
  std::vector<KeyRecord*> Records() const;

  // Undoing deletions. A record taken out of the page leaves its texts to the caller's
  // KeyRecord, which owns them from then on (ReleaseRecordTexts wipes them); putting it
  // back hands them to a new record at its old place, selected and cursored, and leaves
  // none with the caller.
  bool TakeSelectedRecord(KeyRecord& into, std::size_t& position);
  std::vector<KeyRecord> TakeAllRecords();
  KeyRecord* PutRecordBack(KeyRecord& from, std::size_t position);

 private:
  void ConfigureColumns(PFIELDINFO column2);
  void SetSplit(PFIELDINFO column2);
  // One record of this page, masked like every other, not inserted yet; sets Populated.
  KeyRecord* AllocRecord();
  // The program's default record icon, loaded once per page.
  HPOINTER DefaultIcon();
  void InsertAtEnd(KeyRecord* record, bool redraw);

  HPOINTER defaultIcon_ = NULLHANDLE;
};

// The moment the expired filter compares with (local date and time of day); tests fix it.
// None restores the real clock.
using ExpiryClock = double (*)();
void SetExpiryClock(ExpiryClock clock);

// Whether a record counts as expired at the given moment (days since the epoch of the
// date text form, fraction = time of day). An ExpiryDate that is not a date never counts.
bool RecordExpired(const KeyRecord& record, double now);

// The records of a page that have expired at now or expire within days after it.
std::size_t RecordsExpiringWithin(const ContainerClass& page, double now, int days);
// The expiry clock's moment (local date and time of day).
double ExpiryNow();

}  // namespace tn
