#include <cstring>

#include "dom_arena.h"
#include "dom_factory.h"
#include "runtime/strings.h"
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
    if (arena)
      arena->Free(items_, capacity_ * sizeof(TDOMNode*));
    else
      ::operator delete(items_, capacity_ * sizeof(TDOMNode*));
  }
}

TDOMArena* TDOMNamedNodeMap::Arena() const { return TDOMNodeFactory::DocumentArena(ownerDocument_); }

void TDOMNamedNodeMap::CheckIndex(std::int32_t index) const {
  if (index < 0 || index >= Length()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TDOMNode* TDOMNamedNodeMap::Item(std::int32_t index) const {
  CheckIndex(index);
  return items_[index];
}

void TDOMNamedNodeMap::Append(TDOMNode* node) {
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  if (length_ == capacity_) {
    const std::uint32_t capacity = capacity_ ? capacity_ * 2 : InitialCapacity;
    TDOMArena* arena = Arena();
    const std::size_t bytes = capacity * sizeof(TDOMNode*);
    auto** items = static_cast<TDOMNode**>(arena ? arena->Allocate(bytes) : ::operator new(bytes));
    if (length_) std::memcpy(items, items_, length_ * sizeof(TDOMNode*));
    if (items_) {
      if (arena)
        arena->Free(items_, capacity_ * sizeof(TDOMNode*));
      else
        ::operator delete(items_, capacity_ * sizeof(TDOMNode*));
    }
    items_ = items;
    capacity_ = capacity;
  }
  items_[length_] = node;
  ++length_;
  if (index_) IndexInsert(length_ - 1);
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

void TDOMNamedNodeMap::BuildIndex() const {
  DropIndex();
  std::uint32_t size = 64;
  while (size < length_ * 2 + 2) size *= 2;
  TDOMArena* arena = Arena();
  const std::size_t bytes = size * sizeof(std::uint64_t);
  index_ = static_cast<std::uint64_t*>(arena ? arena->Allocate(bytes) : ::operator new(bytes));
  std::memset(index_, 0, bytes);
  indexSize_ = size;
  // Backwards, so that of two entries with one name the first is the one kept.
  for (std::uint32_t i = length_; i-- > 0;) {
    const std::string& name = items_[i]->NodeName();
    const std::size_t hash = HashDOMName(name);
    std::uint32_t slot = static_cast<std::uint32_t>(hash) & (indexSize_ - 1);
    while (index_[slot] && ((index_[slot] & ~0xFFFFFFFFull) != Tag(hash) ||
                            items_[(index_[slot] & 0xFFFFFFFF) - 1]->NodeName() != name))
      slot = (slot + 1) & (indexSize_ - 1);
    index_[slot] = Tag(hash) | (i + 1);
  }
}

void TDOMNamedNodeMap::IndexInsert(std::uint32_t position) const {
  if ((length_ + 1) * 2 > indexSize_) {
    BuildIndex();
    return;
  }
  const std::string& name = items_[position]->NodeName();
  const std::size_t hash = HashDOMName(name);
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & (indexSize_ - 1);
  while (index_[slot]) {
    if ((index_[slot] & ~0xFFFFFFFFull) == Tag(hash) &&
        items_[(index_[slot] & 0xFFFFFFFF) - 1]->NodeName() == name)
      return;  // the earlier one stays first
    slot = (slot + 1) & (indexSize_ - 1);
  }
  index_[slot] = Tag(hash) | (position + 1);
}

std::int64_t TDOMNamedNodeMap::Find(std::string_view name) const {
  if (length_ <= ScanLimit) {
    for (std::uint32_t i = 0; i < length_; ++i)
      if (items_[i]->NodeName() == name) return i;
    return -1;
  }
  if (!index_) BuildIndex();
  const std::size_t hash = HashDOMName(name);
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & (indexSize_ - 1);
  while (index_[slot]) {
    const std::uint32_t position = static_cast<std::uint32_t>(index_[slot] & 0xFFFFFFFF) - 1;
    if ((index_[slot] & ~0xFFFFFFFFull) == Tag(hash) && items_[position]->NodeName() == name) return position;
    slot = (slot + 1) & (indexSize_ - 1);
  }
  return -1;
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

  const std::int64_t position = Find(node->NodeName());
  if (position >= 0) {
    TDOMNode* replaced = items_[position];
    TDOMNodeFactory::NoteOwned(ownerDocument_, node);
    Release(replaced);
    items_[position] = node;  // same name: the index stays right
    Adopt(node);
    return replaced;
  }
  Append(node);
  Adopt(node);
  return nullptr;
}

TDOMNode* TDOMNamedNodeMap::SetItem(std::int32_t index, TDOMNode* node) {
  CheckIndex(index);
  if (!node) throw EDOMHierarchyRequest("NamedNodeMap.SetItem");
  // A node of another document would outlive its own pages here.
  if (node->OwnerDocument() != ownerDocument_) throw EDOMWrongDocument("NamedNodeMap.SetItem");
  TDOMNode*& entry = items_[index];
  if (node == entry) return nullptr;
  TDOMNode* replaced = entry;
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  Release(replaced);
  entry = node;
  Adopt(node);
  DropIndex();  // the name at this place may have changed
  return replaced;
}

}  // namespace tn
