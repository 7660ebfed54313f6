// The records of one container: allocation, insert order, the filter's hidden
// flags, sorting and emphasis. Knows nothing of windows or Qt.
#pragma once

#include <pm/container.h>

#include <cstddef>
#include <vector>

namespace pm::cnr {

class RecordStore {
 public:
  RecordStore() = default;
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  ~RecordStore();  // frees every record it allocated, inserted or not

  // count zeroed records of sizeof(RECORDCORE) + extraBytes, chained through
  // preccNextRecord; nullptr when count is 0.
  PRECORDCORE Allocate(ULONG extraBytes, ULONG count);
  bool Owns(const RECORDCORE* rec) const;  // allocated here and not yet freed
  bool IsInserted(const RECORDCORE* rec) const;
  // Bytes of the record from the start of its RECORDCORE, the caller's bytes included.
  static size_t Size(const RECORDCORE* rec);
  // Frees records that are not inserted; false (and frees nothing) if any is not ours
  // or still inserted.
  bool Free(PRECORDCORE const* recs, size_t count);

  // Inserts count records starting at first (following preccNextRecord when count > 1)
  // after `after`, or at the front when atFront, or at the end when after is nullptr.
  // False (and nothing inserted) when a record is not ours, already inserted, or
  // `after` is not an inserted record.
  bool Insert(PRECORDCORE first, size_t count, PRECORDCORE after, bool atFront);
  // Takes the records out; false (nothing removed) if any is not inserted here.
  bool Remove(PRECORDCORE const* recs, size_t count);

  size_t Count() const { return order_.size(); }
  const std::vector<PRECORDCORE>& Order() const { return order_; }
  PRECORDCORE First() const { return order_.empty() ? nullptr : order_.front(); }
  PRECORDCORE Last() const { return order_.empty() ? nullptr : order_.back(); }
  PRECORDCORE Next(const RECORDCORE* rec) const;
  PRECORDCORE Prev(const RECORDCORE* rec) const;
  size_t IndexOf(const RECORDCORE* rec) const;  // in item order; rec must be inserted

  // Records shown: all in item order, less those the last filter hid.
  const std::vector<PRECORDCORE>& Visible() const { return filtered_ ? visible_ : order_; }
  bool IsHidden(const RECORDCORE* rec) const;
  bool AnyHidden() const { return filtered_; }
  // No test shows every record. Hidden records lose their selection and cursor.
  void Filter(PFNCNRFILTER test, PVOID storage);
  // Stable, so records with equal keys keep their order, and safe with a comparison
  // that is not a consistent order.
  void Sort(PFNCNRSORT compare, PVOID storage);

  // First inserted record after `after` (from the first when nullptr) whose
  // flRecordAttr has any bit of mask.
  PRECORDCORE FindEmphasis(const RECORDCORE* after, ULONG mask) const;
  // Sets or clears emphasis bits. With `exclusive`, setting CRA_SELECTED or CRA_CURSORED
  // on one record clears it on all others; the records whose flags changed are added
  // to `changed`. False when rec is not inserted.
  bool SetEmphasis(PRECORDCORE rec, bool on, ULONG mask, bool exclusive, std::vector<PRECORDCORE>* changed);
  // The record with the cursor (CRA_CURSORED given by SetEmphasis), without a search.
  PRECORDCORE Cursored() const;
  // An inserted record that arrived with CRA_CURSORED set takes the cursor.
  void AdoptCursor(PRECORDCORE rec);

 private:
  struct Header;
  static Header* HeaderOf(const RECORDCORE* rec);
  static PRECORDCORE RecordOf(Header* h);
  void Reindex(size_t from);
  void RebuildVisible();

  std::vector<PRECORDCORE> order_;
  std::vector<PRECORDCORE> visible_;
  bool filtered_ = false;
  struct Block;
  std::vector<Block*> blocks_;  // every live allocation, for the final free
  PRECORDCORE cursor_ = nullptr;
};

}  // namespace pm::cnr
