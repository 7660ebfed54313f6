#include <cstring>
#include <new>

#include "attribute_slots.h"
#include "dom_arena.h"
#include "dom_factory.h"
#include "runtime/strings.h"
#include "runtime/system.h"
#include "xml/dom.h"

namespace tn {
namespace {

// Slot and tag of a name: the low bits pick the slot, the high half is kept beside the
// position, so that a probe reads no name whose hash differs.
std::uint64_t Tag(std::size_t hash) { return static_cast<std::uint64_t>(hash) & 0xFFFFFFFF00000000ull; }

}  // namespace

// The attribute node of an entry kept as name and text is made on the first request.
TDOMNode* TDOMAttributeSlots::NodeAt(std::uint32_t index) const {
  Entry& entry = map_.items_[index];
  if (entry.node) return entry.node;
  auto* name = reinterpret_cast<const std::string*>(entry.name & ~Flags);
  TDOMAttr* attr = TDOMNodeFactory::MakeAttr(map_.ownerDocument_, name);
  attr->specified_ = (entry.name & Specified) != 0;
  if (entry.name & HasText) {
    attr->value_.TakeFrom(entry.value);
    attr->inlineText_ = true;
  }
  attr->ownerElement_ = map_.ownerElement_;
  if (entry.name & ViaMap) attr->ownerMap_ = &map_;
  entry.node = attr;
  entry.name = 0;
  return attr;
}

TDOMArena* TDOMAttributeSlots::Arena() const { return TDOMNodeFactory::DocumentArena(map_.ownerDocument_); }

void TDOMAttributeSlots::Destroy(Entry& entry) const {
  if (entry.node)
    delete entry.node;
  else
    entry.value.Release(Arena());
}

void TDOMAttributeSlots::DestroyEntries() {
  for (std::uint32_t i = 0; i < map_.length_; ++i) Destroy(map_.items_[i]);
  map_.length_ = 0;
}

void TDOMAttributeSlots::FreeTables() {
  DropIndex();
  if (!map_.items_) return;
  // Texts of entries never made nodes (a map whose element did not empty it).
  TDOMArena* arena = Arena();
  for (std::uint32_t i = 0; i < map_.length_; ++i)
    if (!map_.items_[i].node) map_.items_[i].value.Release(arena);
  GiveMemory(map_.items_, map_.capacity_ * sizeof(Entry));
  map_.items_ = nullptr;
  map_.length_ = map_.capacity_ = 0;
}

TDOMAttributeSlots::Entry& TDOMAttributeSlots::AppendEntry() {
  if (map_.length_ == map_.capacity_) {
    const std::uint32_t capacity = map_.capacity_ ? map_.capacity_ * 2 : InitialCapacity;
    TDOMArena* arena = Arena();
    const std::size_t bytes = capacity * sizeof(Entry);
    // The texts move with their entries, pointers and all.
    if (arena) {
      map_.items_ =
          static_cast<Entry*>(arena->ReallocateTable(map_.items_, map_.capacity_ * sizeof(Entry), bytes));
    } else {
      auto* items = static_cast<Entry*>(::operator new(bytes));
      if (map_.length_) std::memcpy(static_cast<void*>(items), map_.items_, map_.length_ * sizeof(Entry));
      if (map_.items_) ::operator delete(map_.items_, map_.capacity_ * sizeof(Entry));
      map_.items_ = items;
    }
    map_.capacity_ = capacity;
  }
  Entry& entry = map_.items_[map_.length_++];
  entry.node = nullptr;
  entry.name = 0;
  new (&entry.value) TDOMChars();
  return entry;
}

void TDOMAttributeSlots::Append(TDOMNode* node) {
  TDOMNodeFactory::NoteOwned(map_.ownerDocument_, node);
  AppendEntry().node = node;
  if (map_.index_) IndexInsert(map_.length_ - 1);
}

TDOMAttributeSlots::Entry& TDOMAttributeSlots::Place(std::string_view name, bool& existed) {
  if (map_.length_ >= ScanLimit) {
    // One probe answers whether the name is there and, if not, where it goes.
    if (!map_.index_) BuildIndex();
    if ((map_.length_ + 2) * 2 > map_.indexSize_) GrowIndex();
    const std::uint64_t tag = Tag(HashDOMName(name));
    const std::uint32_t slot = Probe(name, tag);
    existed = map_.index_[slot] != 0;
    if (existed) return map_.items_[(map_.index_[slot] & 0xFFFFFFFF) - 1];
    Entry& entry = AppendEntry();
    map_.index_[slot] = tag | map_.length_;
    return entry;
  }
  const std::int64_t position = Find(name);
  existed = position >= 0;
  if (existed) return map_.items_[position];
  return AppendEntry();  // an index exists only past the scan limit
}

TDOMAttributeSlots::Entry& TDOMAttributeSlots::PutText(const std::string* name, std::uintptr_t flags) {
  bool existed = false;
  Entry& entry = Place(*name, existed);
  if (existed) {
    Destroy(entry);  // the earlier attribute of the name is dropped
    entry.node = nullptr;
  }
  entry.name = reinterpret_cast<std::uintptr_t>(name) | flags;
  return entry;
}

void TDOMAttributeSlots::DropIndex() const {
  if (!map_.index_) return;
  GiveMemory(map_.index_, map_.indexSize_ * sizeof(std::uint64_t));
  map_.index_ = nullptr;
  map_.indexSize_ = 0;
}

// The slot for a hash: its highest bits, as many as the table's size takes.
std::uint32_t TDOMAttributeSlots::Slot(std::uint64_t tag) const {
  return static_cast<std::uint32_t>((tag >> 32) >> (32 - __builtin_ctz(map_.indexSize_)));
}

std::uint32_t TDOMAttributeSlots::Probe(std::string_view name, std::uint64_t tag) const {
  std::uint32_t slot = Slot(tag);
  while (map_.index_[slot]) {
    if ((map_.index_[slot] & ~0xFFFFFFFFull) == tag &&
        NameOf(map_.items_[(map_.index_[slot] & 0xFFFFFFFF) - 1]) == name)
      break;
    slot = (slot + 1) & (map_.indexSize_ - 1);
  }
  return slot;
}

void TDOMAttributeSlots::AllocateIndex(std::uint32_t size) const {
  TDOMArena* arena = Arena();
  const std::size_t bytes = size * sizeof(std::uint64_t);
  if (arena) {
    map_.index_ = static_cast<std::uint64_t*>(arena->AllocateTable(bytes));
  } else {
    map_.index_ = static_cast<std::uint64_t*>(::operator new(bytes));
    std::memset(map_.index_, 0, bytes);
  }
  map_.indexSize_ = size;
}

void TDOMAttributeSlots::BuildIndex() const {
  DropIndex();
  std::uint32_t size = 64;
  while (size < map_.length_ * 2 + 2) size *= 2;
  AllocateIndex(size);
  // Backwards, so that of two entries with one name the first is the one kept.
  for (std::uint32_t i = map_.length_; i-- > 0;) {
    const std::string& name = NameOf(map_.items_[i]);
    const std::uint64_t tag = Tag(HashDOMName(name));
    map_.index_[Probe(name, tag)] = tag | (i + 1);
  }
}

// Twice the room; the entries move by the hash they keep, no name is read.
void TDOMAttributeSlots::GrowIndex() const {
  std::uint64_t* old = map_.index_;
  const std::uint32_t oldSize = map_.indexSize_;
  AllocateIndex(oldSize * 2);
  for (std::uint32_t i = 0; i < oldSize; ++i) {
    if (!old[i]) continue;
    std::uint32_t slot = Slot(old[i] & ~0xFFFFFFFFull);
    while (map_.index_[slot]) slot = (slot + 1) & (map_.indexSize_ - 1);
    map_.index_[slot] = old[i];
  }
  GiveMemory(old, oldSize * sizeof(std::uint64_t));
}

void TDOMAttributeSlots::IndexInsert(std::uint32_t position) const {
  if ((map_.length_ + 1) * 2 > map_.indexSize_) GrowIndex();
  const std::string& name = NameOf(map_.items_[position]);
  const std::uint64_t tag = Tag(HashDOMName(name));
  const std::uint32_t slot = Probe(name, tag);
  if (!map_.index_[slot]) map_.index_[slot] = tag | (position + 1);  // else the earlier one stays first
}

void* TDOMAttributeSlots::TakeMemory(std::size_t bytes) const {
  TDOMArena* arena = Arena();
  return arena ? arena->ReallocateTable(nullptr, 0, bytes) : ::operator new(bytes);
}

void TDOMAttributeSlots::GiveMemory(void* memory, std::size_t bytes) const {
  TDOMArena* arena = Arena();
  if (arena)
    arena->Free(memory, bytes);
  else
    ::operator delete(memory, bytes);
}

void TDOMAttributeSlots::ResolveRepeats() {
  if (map_.length_ <= ScanLimit) {
    // Few enough to scan: each later one of a name folds into the first.
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < map_.length_; ++i) {
      std::uint32_t first = 0;
      while (first < kept && NameOf(map_.items_[first]) != NameOf(map_.items_[i])) ++first;
      if (first < kept) {
        Destroy(map_.items_[first]);
        map_.items_[first] = map_.items_[i];
      } else {
        map_.items_[kept++] = map_.items_[i];
      }
    }
    map_.length_ = kept;
    return;
  }
  const std::uint32_t written = map_.length_;
  // A second round, when the first removed repeats, finds none.
  while (!IndexInSlotOrder()) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < map_.length_; ++i)
      if (map_.items_[i].node || map_.items_[i].name) map_.items_[kept++] = map_.items_[i];
    map_.length_ = kept;
  }
  // Up to half the room was never used: it goes back before anything touches it.
  if (TDOMArena* arena = Arena()) {
    WipeBeforeRelease(map_.items_ + map_.length_, (written - map_.length_) * sizeof(Entry));  // moved entries
    map_.capacity_ = static_cast<std::uint32_t>(
        arena->ShrinkTable(map_.items_, map_.capacity_ * sizeof(Entry), map_.length_ * sizeof(Entry)) /
        sizeof(Entry));
  }
}

// A probe into a table far larger than the cache misses it on nearly every attribute;
// sorted by their slots' first bits, the keys fill one cache-sized stretch after another.
bool TDOMAttributeSlots::IndexInSlotOrder() {
  DropIndex();
  std::uint32_t size = 64;
  while (size < map_.length_ * 2 + 2) size *= 2;
  AllocateIndex(size);
  const std::size_t bytes = std::size_t{map_.length_} * sizeof(std::uint64_t);
  // The keys wait in the index's first half (the index is twice their number at least).
  std::uint64_t* keys = map_.index_;
  auto* sorted = static_cast<std::uint64_t*>(TakeMemory(bytes));
  constexpr int Buckets = 256;
  std::uint32_t starts[Buckets + 1] = {};
  for (std::uint32_t i = 0; i < map_.length_; ++i) {
    keys[i] = Tag(HashDOMName(NameOf(map_.items_[i]))) | (i + 1);
    ++starts[(keys[i] >> 56) + 1];
  }
  for (int b = 0; b < Buckets; ++b) starts[b + 1] += starts[b];
  for (std::uint32_t i = 0; i < map_.length_; ++i) sorted[starts[keys[i] >> 56]++] = keys[i];  // stable
  std::memset(keys, 0, bytes);
  bool repeats = false;
  constexpr std::uint32_t Ahead = 16;  // keys whose slots are fetched before their turn
  for (std::uint32_t k = 0; k < map_.length_; ++k) {
    if (k + Ahead < map_.length_)
      __builtin_prefetch(&map_.index_[Slot(sorted[k + Ahead] & ~0xFFFFFFFFull)], 1);
    const std::uint64_t key = sorted[k];
    const std::uint64_t tag = key & ~0xFFFFFFFFull;
    // The entry itself, far away in sorted order, is read only for an equal tag.
    std::uint32_t slot = Slot(tag);
    Entry* entry = nullptr;
    while (map_.index_[slot]) {
      if ((map_.index_[slot] & ~0xFFFFFFFFull) == tag) {
        if (!entry) entry = &map_.items_[(key & 0xFFFFFFFF) - 1];
        if (NameOf(map_.items_[(map_.index_[slot] & 0xFFFFFFFF) - 1]) == NameOf(*entry)) break;
      }
      slot = (slot + 1) & (map_.indexSize_ - 1);
    }
    if (!map_.index_[slot]) {
      map_.index_[slot] = key;
      continue;
    }
    // Keys of one name come in the order of their places: this one is a later one.
    Entry& first = map_.items_[(map_.index_[slot] & 0xFFFFFFFF) - 1];
    Destroy(first);
    first = *entry;
    entry->node = nullptr;
    entry->name = 0;
    entry->value = TDOMChars();
    repeats = true;
  }
  GiveMemory(sorted, bytes);
  if (repeats) DropIndex();
  return !repeats;
}

std::int64_t TDOMAttributeSlots::Find(std::string_view name) const {
  if (map_.length_ <= ScanLimit) {
    for (std::uint32_t i = 0; i < map_.length_; ++i)
      if (NameOf(map_.items_[i]) == name) return i;
    return -1;
  }
  if (!map_.index_) BuildIndex();
  const std::uint32_t slot = Probe(name, Tag(HashDOMName(name)));
  return map_.index_[slot] ? static_cast<std::int64_t>(map_.index_[slot] & 0xFFFFFFFF) - 1 : -1;
}

void TDOMAttributeSlots::Adopt(TDOMNode* node) {
  if (node->NodeType() == ATTRIBUTE_NODE) {
    auto* attr = static_cast<TDOMAttr*>(node);
    attr->ownerMap_ = &map_;
    attr->ownerElement_ = map_.ownerElement_;
  }
}

void TDOMAttributeSlots::Release(TDOMNode* node) {
  if (node->NodeType() == ATTRIBUTE_NODE) {
    auto* attr = static_cast<TDOMAttr*>(node);
    attr->ownerMap_ = nullptr;
    attr->ownerElement_ = nullptr;
  }
}

}  // namespace tn
