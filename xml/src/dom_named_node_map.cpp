#include <cstring>
#include <new>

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

TDOMNamedNodeMap::~TDOMNamedNodeMap() {
  DropIndex();
  if (items_) {
    TDOMArena* arena = Arena();
    for (std::uint32_t i = 0; i < length_; ++i)
      if (!items_[i].node) items_[i].value.Release(arena);
    if (arena)
      arena->Free(items_, capacity_ * sizeof(Entry));
    else
      ::operator delete(items_, capacity_ * sizeof(Entry));
  }
}

TDOMArena* TDOMNamedNodeMap::Arena() const { return TDOMNodeFactory::DocumentArena(ownerDocument_); }

void TDOMNamedNodeMap::CheckIndex(std::int32_t index) const {
  if (index < 0 || index >= Length()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TDOMNode* TDOMNamedNodeMap::Item(std::int32_t index) const {
  CheckIndex(index);
  return NodeAt(static_cast<std::uint32_t>(index));
}

// The attribute node of an entry kept as name and text is made on the first request.
TDOMNode* TDOMNamedNodeMap::NodeAt(std::uint32_t index) const {
  Entry& entry = items_[index];
  if (entry.node) return entry.node;
  auto* name = reinterpret_cast<const std::string*>(entry.name & ~Flags);
  TDOMAttr* attr = TDOMNodeFactory::MakeAttr(ownerDocument_, name);
  attr->specified_ = (entry.name & Specified) != 0;
  if (entry.name & HasText) {
    attr->value_.TakeFrom(entry.value);
    attr->inlineText_ = true;
  }
  attr->ownerElement_ = ownerElement_;
  if (entry.name & ViaMap) attr->ownerMap_ = const_cast<TDOMNamedNodeMap*>(this);
  entry.node = attr;
  entry.name = 0;
  return attr;
}

TDOMNamedNodeMap::Entry& TDOMNamedNodeMap::AppendEntry() {
  if (length_ == capacity_) {
    const std::uint32_t capacity = capacity_ ? capacity_ * 2 : InitialCapacity;
    TDOMArena* arena = Arena();
    const std::size_t bytes = capacity * sizeof(Entry);
    // The texts move with their entries, pointers and all.
    if (arena) {
      items_ = static_cast<Entry*>(arena->ReallocateTable(items_, capacity_ * sizeof(Entry), bytes));
    } else {
      auto* items = static_cast<Entry*>(::operator new(bytes));
      if (length_) std::memcpy(static_cast<void*>(items), items_, length_ * sizeof(Entry));
      if (items_) ::operator delete(items_, capacity_ * sizeof(Entry));
      items_ = items;
    }
    capacity_ = capacity;
  }
  Entry& entry = items_[length_++];
  entry.node = nullptr;
  entry.name = 0;
  new (&entry.value) TDOMChars();
  return entry;
}

void TDOMNamedNodeMap::Append(TDOMNode* node) {
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  AppendEntry().node = node;
  if (index_) IndexInsert(length_ - 1);
}

TDOMNamedNodeMap::Entry& TDOMNamedNodeMap::Place(std::string_view name, bool& existed) {
  if (length_ >= ScanLimit) {
    // One probe answers whether the name is there and, if not, where it goes.
    if (!index_) BuildIndex();
    if ((length_ + 2) * 2 > indexSize_) GrowIndex();
    const std::uint64_t tag = Tag(HashDOMName(name));
    const std::uint32_t slot = Probe(name, tag);
    existed = index_[slot] != 0;
    if (existed) return items_[(index_[slot] & 0xFFFFFFFF) - 1];
    Entry& entry = AppendEntry();
    index_[slot] = tag | length_;
    return entry;
  }
  const std::int64_t position = Find(name);
  existed = position >= 0;
  if (existed) return items_[position];
  return AppendEntry();  // an index exists only past the scan limit
}

TDOMNamedNodeMap::Entry& TDOMNamedNodeMap::PutText(const std::string* name, std::uintptr_t flags) {
  bool existed = false;
  Entry& entry = Place(*name, existed);
  if (existed) {
    if (entry.node) {
      delete entry.node;  // the earlier attribute of the name is dropped
      entry.node = nullptr;
    } else {
      entry.value.Release(Arena());
    }
  }
  entry.name = reinterpret_cast<std::uintptr_t>(name) | flags;
  return entry;
}

void TDOMNamedNodeMap::DropIndex() const {
  if (!index_) return;
  TDOMArena* arena = Arena();
  if (arena)
    arena->Free(index_, indexSize_ * sizeof(std::uint64_t));
  else
    ::operator delete(index_, indexSize_ * sizeof(std::uint64_t));
  index_ = nullptr;
  indexSize_ = 0;
}

// The slot for a hash: its highest bits, as many as the table's size takes.
std::uint32_t TDOMNamedNodeMap::Slot(std::uint64_t tag) const {
  return static_cast<std::uint32_t>((tag >> 32) >> (32 - __builtin_ctz(indexSize_)));
}

std::uint32_t TDOMNamedNodeMap::Probe(std::string_view name, std::uint64_t tag) const {
  std::uint32_t slot = Slot(tag);
  while (index_[slot]) {
    if ((index_[slot] & ~0xFFFFFFFFull) == tag && NameOf(items_[(index_[slot] & 0xFFFFFFFF) - 1]) == name)
      break;
    slot = (slot + 1) & (indexSize_ - 1);
  }
  return slot;
}

void TDOMNamedNodeMap::AllocateIndex(std::uint32_t size) const {
  TDOMArena* arena = Arena();
  const std::size_t bytes = size * sizeof(std::uint64_t);
  if (arena) {
    index_ = static_cast<std::uint64_t*>(arena->AllocateTable(bytes));
  } else {
    index_ = static_cast<std::uint64_t*>(::operator new(bytes));
    std::memset(index_, 0, bytes);
  }
  indexSize_ = size;
}

void TDOMNamedNodeMap::BuildIndex() const {
  DropIndex();
  std::uint32_t size = 64;
  while (size < length_ * 2 + 2) size *= 2;
  AllocateIndex(size);
  // Backwards, so that of two entries with one name the first is the one kept.
  for (std::uint32_t i = length_; i-- > 0;) {
    const std::string& name = NameOf(items_[i]);
    const std::uint64_t tag = Tag(HashDOMName(name));
    index_[Probe(name, tag)] = tag | (i + 1);
  }
}

// Twice the room; the entries move by the hash they keep, no name is read.
void TDOMNamedNodeMap::GrowIndex() const {
  std::uint64_t* old = index_;
  const std::uint32_t oldSize = indexSize_;
  AllocateIndex(oldSize * 2);
  for (std::uint32_t i = 0; i < oldSize; ++i) {
    if (!old[i]) continue;
    std::uint32_t slot = Slot(old[i] & ~0xFFFFFFFFull);
    while (index_[slot]) slot = (slot + 1) & (indexSize_ - 1);
    index_[slot] = old[i];
  }
  TDOMArena* arena = Arena();
  if (arena)
    arena->Free(old, oldSize * sizeof(std::uint64_t));
  else
    ::operator delete(old, oldSize * sizeof(std::uint64_t));
}

void TDOMNamedNodeMap::IndexInsert(std::uint32_t position) const {
  if ((length_ + 1) * 2 > indexSize_) GrowIndex();
  const std::string& name = NameOf(items_[position]);
  const std::uint64_t tag = Tag(HashDOMName(name));
  const std::uint32_t slot = Probe(name, tag);
  if (!index_[slot]) index_[slot] = tag | (position + 1);  // else the earlier one stays first
}

void* TDOMNamedNodeMap::TakeMemory(std::size_t bytes) const {
  TDOMArena* arena = Arena();
  return arena ? arena->ReallocateTable(nullptr, 0, bytes) : ::operator new(bytes);
}

void TDOMNamedNodeMap::GiveMemory(void* memory, std::size_t bytes) const {
  TDOMArena* arena = Arena();
  if (arena)
    arena->Free(memory, bytes);
  else
    ::operator delete(memory, bytes);
}

void TDOMNamedNodeMap::ResolveRepeats() {
  if (length_ <= ScanLimit) {
    // Few enough to scan: each later one of a name folds into the first.
    TDOMArena* arena = Arena();
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < length_; ++i) {
      std::uint32_t first = 0;
      while (first < kept && NameOf(items_[first]) != NameOf(items_[i])) ++first;
      if (first < kept) {
        Entry& earlier = items_[first];
        if (earlier.node)
          delete earlier.node;
        else
          earlier.value.Release(arena);
        earlier = items_[i];
      } else {
        items_[kept++] = items_[i];
      }
    }
    length_ = kept;
    return;
  }
  const std::uint32_t written = length_;
  // A second round, when the first removed repeats, finds none.
  while (!IndexInSlotOrder()) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < length_; ++i)
      if (items_[i].node || items_[i].name) items_[kept++] = items_[i];
    length_ = kept;
  }
  // Up to half the room was never used: it goes back before anything touches it.
  if (TDOMArena* arena = Arena()) {
    WipeBeforeRelease(items_ + length_, (written - length_) * sizeof(Entry));  // moved entries
    capacity_ = static_cast<std::uint32_t>(
        arena->ShrinkTable(items_, capacity_ * sizeof(Entry), length_ * sizeof(Entry)) / sizeof(Entry));
  }
}

// A probe into a table far larger than the cache misses it on nearly every attribute;
// sorted by their slots' first bits, the keys fill one cache-sized stretch after another.
bool TDOMNamedNodeMap::IndexInSlotOrder() {
  DropIndex();
  std::uint32_t size = 64;
  while (size < length_ * 2 + 2) size *= 2;
  AllocateIndex(size);
  const std::size_t bytes = std::size_t{length_} * sizeof(std::uint64_t);
  // The keys wait in the index's first half (the index is twice their number at least).
  std::uint64_t* keys = index_;
  auto* sorted = static_cast<std::uint64_t*>(TakeMemory(bytes));
  constexpr int Buckets = 256;
  std::uint32_t starts[Buckets + 1] = {};
  for (std::uint32_t i = 0; i < length_; ++i) {
    keys[i] = Tag(HashDOMName(NameOf(items_[i]))) | (i + 1);
    ++starts[(keys[i] >> 56) + 1];
  }
  for (int b = 0; b < Buckets; ++b) starts[b + 1] += starts[b];
  for (std::uint32_t i = 0; i < length_; ++i) sorted[starts[keys[i] >> 56]++] = keys[i];  // stable
  std::memset(keys, 0, bytes);
  TDOMArena* arena = Arena();
  bool repeats = false;
  constexpr std::uint32_t Ahead = 16;  // keys whose slots are fetched before their turn
  for (std::uint32_t k = 0; k < length_; ++k) {
    if (k + Ahead < length_) __builtin_prefetch(&index_[Slot(sorted[k + Ahead] & ~0xFFFFFFFFull)], 1);
    const std::uint64_t key = sorted[k];
    const std::uint64_t tag = key & ~0xFFFFFFFFull;
    // The entry itself, far away in sorted order, is read only for an equal tag.
    std::uint32_t slot = Slot(tag);
    Entry* entry = nullptr;
    while (index_[slot]) {
      if ((index_[slot] & ~0xFFFFFFFFull) == tag) {
        if (!entry) entry = &items_[(key & 0xFFFFFFFF) - 1];
        if (NameOf(items_[(index_[slot] & 0xFFFFFFFF) - 1]) == NameOf(*entry)) break;
      }
      slot = (slot + 1) & (indexSize_ - 1);
    }
    if (!index_[slot]) {
      index_[slot] = key;
      continue;
    }
    // Keys of one name come in the order of their places: this one is a later one.
    Entry& first = items_[(index_[slot] & 0xFFFFFFFF) - 1];
    if (first.node)
      delete first.node;
    else
      first.value.Release(arena);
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

std::int64_t TDOMNamedNodeMap::Find(std::string_view name) const {
  if (length_ <= ScanLimit) {
    for (std::uint32_t i = 0; i < length_; ++i)
      if (NameOf(items_[i]) == name) return i;
    return -1;
  }
  if (!index_) BuildIndex();
  const std::uint32_t slot = Probe(name, Tag(HashDOMName(name)));
  return index_[slot] ? static_cast<std::int64_t>(index_[slot] & 0xFFFFFFFF) - 1 : -1;
}

void TDOMNamedNodeMap::Adopt(TDOMNode* node) {
  if (node->NodeType() == ATTRIBUTE_NODE) {
    auto* attr = static_cast<TDOMAttr*>(node);
    attr->ownerMap_ = this;
    attr->ownerElement_ = ownerElement_;
  }
}

void TDOMNamedNodeMap::Release(TDOMNode* node) {
  if (node->NodeType() == ATTRIBUTE_NODE) {
    auto* attr = static_cast<TDOMAttr*>(node);
    attr->ownerMap_ = nullptr;
    attr->ownerElement_ = nullptr;
  }
}

TDOMNode* TDOMNamedNodeMap::SetNamedItem(TDOMNode* node) {
  if (!node) throw EDOMHierarchyRequest("NamedNodeMap.SetNamedItem");
  if (node->OwnerDocument() != ownerDocument_) throw EDOMWrongDocument("NamedNodeMap.SetNamedItem");
  if (node->NodeType() == ATTRIBUTE_NODE) {
    const auto* attr = static_cast<const TDOMAttr*>(node);
    // An attribute that an element holds through SetAttribute has no map of record
    // but is owned all the same.
    if (attr->ownerMap_ || attr->ownerElement_) throw EDOMInUseAttribute("NamedNodeMap.SetNamedItem");
  }
  // A node in a tree belongs to its parent.
  if (node->ParentNode()) throw EDOMHierarchyRequest("NamedNodeMap.SetNamedItem");

  bool existed = false;
  Entry& entry = Place(node->NodeName(), existed);
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  if (!existed) {
    entry.node = node;
    Adopt(node);
    return nullptr;
  }
  TDOMNode* replaced = NodeAt(static_cast<std::uint32_t>(&entry - items_));
  Release(replaced);
  entry.node = node;  // same name: the index stays right
  Adopt(node);
  return replaced;
}

TDOMNode* TDOMNamedNodeMap::SetItem(std::int32_t index, TDOMNode* node) {
  CheckIndex(index);
  if (!node) throw EDOMHierarchyRequest("NamedNodeMap.SetItem");
  // A node of another document would outlive its own pages here.
  if (node->OwnerDocument() != ownerDocument_) throw EDOMWrongDocument("NamedNodeMap.SetItem");
  TDOMNode* replaced = NodeAt(static_cast<std::uint32_t>(index));
  if (node == replaced) return nullptr;
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  Release(replaced);
  items_[index].node = node;
  Adopt(node);
  DropIndex();  // the name at this place may have changed
  return replaced;
}

}  // namespace tn
