/*
 * Hands out records in blocks and keeps the inserted ones in item order, with the store's own data
 * for each in a Header just in front of it. A Header's index must match the record's place in
 * order_, so changes in the middle end in Reindex. visible_ is maintained as a second list only
 * while filtered_ is set. A record goes through Allocate, Insert, Remove and Free; filtering,
 * sorting and emphasis act on it while it is inserted.
 */
#include "record_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pm::cnr {

// Kept in front of every record, out of the caller's reach: a caller that copies a
// whole record (RECORDCORE and its own bytes) into another copies none of this.
struct alignas(std::max_align_t) RecordStore::Header {
  static constexpr unsigned kMagic = 0x43524543;  // "CERC"
  unsigned magic;
  const RecordStore* owner;
  bool inserted;
  bool hidden;
  size_t index;  // position in item order while inserted
  size_t bytes;  // RECORDCORE and the caller's bytes
  Block* block;  // the allocation it shares with the rest of its chain
};

// One CM_ALLOCRECORD's records live in one block, freed with its last record.
struct RecordStore::Block {
  // Counts the block's records not yet freed; the block's memory is released when it reaches 0.
  size_t live;
  size_t slot;  // position in blocks_
};

RecordStore::Header* RecordStore::HeaderOf(const RECORDCORE* rec) {
  return reinterpret_cast<Header*>(const_cast<char*>(reinterpret_cast<const char*>(rec)) - sizeof(Header));
}

PRECORDCORE RecordStore::RecordOf(Header* h) {
  return reinterpret_cast<PRECORDCORE>(reinterpret_cast<char*>(h) + sizeof(Header));
}

RecordStore::~RecordStore() {
  for (Block* b : blocks_) std::free(b);
}

PRECORDCORE RecordStore::Allocate(ULONG extraBytes, ULONG count) {
  if (count == 0) return nullptr;
  constexpr size_t kAlign = alignof(std::max_align_t);
  // Rounding up keeps every Header in the block aligned: with an alignment of 16, a sum of 100
  // becomes (100 + 15) / 16 * 16 = 112. The caller's extra bytes follow the RECORDCORE inside the
  // same stride. The calloc below zeroes it all, so records start uninserted, not hidden and
  // without attributes.
  const size_t stride = (sizeof(Header) + sizeof(RECORDCORE) + extraBytes + kAlign - 1) / kAlign * kAlign;
  const size_t head = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
  auto* block = static_cast<Block*>(std::calloc(1, head + stride * count));
  if (!block) throw std::bad_alloc();
  block->live = count;
  block->slot = blocks_.size();
  blocks_.push_back(block);
  PRECORDCORE first = nullptr;
  PRECORDCORE prev = nullptr;
  for (ULONG i = 0; i < count; ++i) {
    auto* h = reinterpret_cast<Header*>(reinterpret_cast<char*>(block) + head + stride * i);
    h->magic = Header::kMagic;
    h->owner = this;
    h->bytes = sizeof(RECORDCORE) + extraBytes;
    h->block = block;
    PRECORDCORE rec = RecordOf(h);
    rec->cb = sizeof(RECORDCORE);
    if (prev)
      prev->preccNextRecord = rec;
    else
      first = rec;
    prev = rec;
  }
  return first;
}

bool RecordStore::Owns(const RECORDCORE* rec) const {
  return rec && HeaderOf(rec)->magic == Header::kMagic && HeaderOf(rec)->owner == this;
}

size_t RecordStore::Size(const RECORDCORE* rec) { return HeaderOf(rec)->bytes; }

bool RecordStore::IsInserted(const RECORDCORE* rec) const {
  if (!Owns(rec)) return false;
  const Header* h = HeaderOf(rec);
  // The flag alone is not enough: the slot at the stored index must hold this very record.
  return h->inserted && h->index < order_.size() && order_[h->index] == rec;
}

bool RecordStore::Free(PRECORDCORE const* recs, size_t count) {
  // The first pass marks each record, so one named twice fails the whole call.
  constexpr unsigned kFreeing = ~Header::kMagic;
  // A marked record no longer passes Owns, so for the list A, B, A the loop stops at the third
  // entry with marked = 2, and the magic of the first two is put back. Nothing is freed until
  // every entry has passed.
  size_t marked = 0;
  for (; marked < count; ++marked) {
    if (!Owns(recs[marked]) || HeaderOf(recs[marked])->inserted) break;
    HeaderOf(recs[marked])->magic = kFreeing;
  }
  if (marked < count) {
    for (size_t i = 0; i < marked; ++i) HeaderOf(recs[i])->magic = Header::kMagic;
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    Header* h = HeaderOf(recs[i]);
    h->magic = 0;
    Block* block = h->block;
    if (--block->live == 0) {
      // The last block moves into the freed slot, which spares shifting the rest: with four blocks
      // and slot 1 freed, the block from slot 3 goes to slot 1. Its own slot must be updated too,
      // or its later release would hit the wrong entry.
      blocks_.back()->slot = block->slot;
      blocks_[block->slot] = blocks_.back();
      blocks_.pop_back();
      std::free(block);
    }
  }
  return true;
}

bool RecordStore::Insert(PRECORDCORE first, size_t count, PRECORDCORE after, bool atFront) {
  if (count == 0 || !first) return false;
  if (after && !IsInserted(after)) return false;
  // order_.back() is read only when after is given, and after has just been found inserted, so
  // order_ is not empty there.
  if (count == 1 && !atFront && (!after || after == order_.back())) {
    // The common case, a page filled record by record: no batch to build.
    if (!Owns(first) || HeaderOf(first)->inserted) return false;
    Header* h = HeaderOf(first);
    h->inserted = true;
    h->hidden = false;
    first->flRecordAttr &= ~CRA_FILTERED;
    h->index = order_.size();
    order_.push_back(first);
    if (filtered_) visible_.push_back(first);
    return true;
  }
  std::vector<PRECORDCORE> batch;
  batch.reserve(count);
  PRECORDCORE rec = first;
  for (size_t i = 0; i < count; ++i) {
    if (!Owns(rec) || HeaderOf(rec)->inserted) return false;
    batch.push_back(rec);
    HeaderOf(rec)->inserted = true;  // marks it, so a chain naming a record twice fails
    if (i + 1 < count) {
      rec = rec->preccNextRecord;
      if (!rec) {
        for (PRECORDCORE r : batch) HeaderOf(r)->inserted = false;
        return false;
      }
    }
  }
  for (PRECORDCORE r : batch) HeaderOf(r)->hidden = false, r->flRecordAttr &= ~CRA_FILTERED;
  // atFront wins over after. With after at index 1 the batch starts at 2, and only the records
  // from there on need new indexes.
  size_t at = atFront ? 0 : after ? HeaderOf(after)->index + 1 : order_.size();
  if (at == order_.size()) {
    order_.insert(order_.end(), batch.begin(), batch.end());
    for (size_t i = at; i < order_.size(); ++i) HeaderOf(order_[i])->index = i;
    if (filtered_) visible_.insert(visible_.end(), batch.begin(), batch.end());
  } else {
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), batch.begin(), batch.end());
    Reindex(at);
    // A place in the middle of order_ is not the same place in visible_ when records before it are
    // hidden, so the list is built anew.
    if (filtered_) RebuildVisible();
  }
  return true;
}

bool RecordStore::Remove(PRECORDCORE const* recs, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!IsInserted(recs[i])) return false;
  for (size_t i = 0; i < count; ++i) HeaderOf(recs[i])->inserted = false;
  size_t firstGap = order_.size();
  // The indexes are still the old ones here, and records before the lowest of them do not move.
  // Removing D and B from A, B, C, D, E gives min(3, 1) = 1, so the scan starts at B, and C and E
  // are renumbered 1 and 2. The cleared inserted flags tell the erase which records go.
  for (size_t i = 0; i < count; ++i) firstGap = std::min(firstGap, HeaderOf(recs[i])->index);
  auto gone = [](PRECORDCORE r) { return !HeaderOf(r)->inserted; };
  order_.erase(std::remove_if(order_.begin() + static_cast<std::ptrdiff_t>(firstGap), order_.end(), gone),
               order_.end());
  Reindex(firstGap);
  if (filtered_) visible_.erase(std::remove_if(visible_.begin(), visible_.end(), gone), visible_.end());
  for (size_t i = 0; i < count; ++i) {
    HeaderOf(recs[i])->hidden = false;
    if (cursor_ == recs[i]) cursor_ = nullptr;
  }
  return true;
}

PRECORDCORE RecordStore::Cursored() const {
  // cursor_ is only a shortcut; the record's own flag decides, so a cursor whose flag has been
  // cleared in the record is not reported.
  if (cursor_ && IsInserted(cursor_) && (cursor_->flRecordAttr & CRA_CURSORED)) return cursor_;
  return nullptr;
}

void RecordStore::AdoptCursor(PRECORDCORE rec) {
  // Does not set the flag or clear it on other records; if the test fails, the earlier cursor_
  // stays.
  if (IsInserted(rec) && (rec->flRecordAttr & CRA_CURSORED)) cursor_ = rec;
}

PRECORDCORE RecordStore::Next(const RECORDCORE* rec) const {
  if (!IsInserted(rec)) return nullptr;
  size_t i = HeaderOf(rec)->index + 1;
  return i < order_.size() ? order_[i] : nullptr;
}

PRECORDCORE RecordStore::Prev(const RECORDCORE* rec) const {
  if (!IsInserted(rec)) return nullptr;
  size_t i = HeaderOf(rec)->index;
  return i > 0 ? order_[i - 1] : nullptr;
}

size_t RecordStore::IndexOf(const RECORDCORE* rec) const { return HeaderOf(rec)->index; }

bool RecordStore::IsHidden(const RECORDCORE* rec) const { return IsInserted(rec) && HeaderOf(rec)->hidden; }

void RecordStore::Filter(PFNCNRFILTER test, PVOID storage) {
  filtered_ = false;
  visible_.clear();
  if (test) visible_.reserve(order_.size());
  for (PRECORDCORE rec : order_) {
    Header* h = HeaderOf(rec);
    // A null test shows every record again. A record that fails the test also loses its selection
    // and cursor, so that neither rests on something not shown.
    h->hidden = test && !test(rec, storage);
    if (h->hidden) {
      rec->flRecordAttr = (rec->flRecordAttr | CRA_FILTERED) & ~(CRA_SELECTED | CRA_CURSORED);
      if (cursor_ == rec) cursor_ = nullptr;
      filtered_ = true;
    } else {
      if (rec->flRecordAttr & CRA_FILTERED) rec->flRecordAttr &= ~CRA_FILTERED;
      if (test) visible_.push_back(rec);
    }
  }
  // If the test passed every record, the list gathered above would only repeat order_, so it is
  // dropped.
  if (!filtered_) visible_.clear();
}

void RecordStore::Sort(PFNCNRSORT compare, PVOID storage) {
  if (!compare) return;
  // Records that compare equal keep their present order. The callback must order records
  // consistently, as std::stable_sort requires.
  std::stable_sort(order_.begin(), order_.end(),
                   [&](PRECORDCORE a, PRECORDCORE b) { return compare(a, b, storage) < 0; });
  Reindex(0);
  if (filtered_) RebuildVisible();
}

PRECORDCORE RecordStore::FindEmphasis(const RECORDCORE* after, ULONG mask) const {
  size_t from = 0;
  if (after) {
    if (!IsInserted(after)) return nullptr;
    from = HeaderOf(after)->index + 1;
  }
  // Any one bit of mask is enough to match. Passing the last result back as after continues the
  // search behind it.
  for (size_t i = from; i < order_.size(); ++i)
    if (order_[i]->flRecordAttr & mask) return order_[i];
  return nullptr;
}

bool RecordStore::SetEmphasis(PRECORDCORE rec, bool on, ULONG mask, bool exclusive,
                              std::vector<PRECORDCORE>* changed) {
  if (!IsInserted(rec)) return false;
  // Only selection and cursor can be exclusive; other bits in mask leave the other records alone.
  // With A selected and B selected exclusively, A loses the flag and is listed in changed before
  // B.
  const ULONG single = exclusive ? (mask & (CRA_SELECTED | CRA_CURSORED)) : 0;
  if (on && single) {
    for (PRECORDCORE other : order_) {
      if (other == rec || !(other->flRecordAttr & single)) continue;
      other->flRecordAttr &= ~single;
      if (changed) changed->push_back(other);
    }
  }
  const ULONG before = rec->flRecordAttr;
  rec->flRecordAttr = on ? (before | mask) : (before & ~mask);
  if (mask & CRA_CURSORED) {
    if (on && exclusive)
      cursor_ = rec;
    else if (!on && cursor_ == rec)
      cursor_ = nullptr;
  }
  if (changed && rec->flRecordAttr != before) changed->push_back(rec);
  return true;
}

void RecordStore::Reindex(size_t from) {
  for (size_t i = from; i < order_.size(); ++i) HeaderOf(order_[i])->index = i;
}

void RecordStore::RebuildVisible() {
  visible_.clear();
  // Relies on the hidden flags set by the last Filter and does not call the filter again.
  for (PRECORDCORE rec : order_)
    if (!HeaderOf(rec)->hidden) visible_.push_back(rec);
}

}  // namespace pm::cnr
