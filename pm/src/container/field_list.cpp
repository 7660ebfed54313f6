/*
 * Keeps a container's columns in two vectors: allocated_ holds every column handed out and owns
 * its memory, order_ holds the inserted ones in display order. Insert, Remove and Free check their
 * arguments against these vectors before they change anything. After a change to order_, Relink
 * rewrites the pNextFieldInfo chain to match it.
 */
#include "field_list.h"

#include <algorithm>

namespace pm::cnr {

FieldList::~FieldList() {
  for (PFIELDINFO f : allocated_) delete f;
}

PFIELDINFO FieldList::Allocate(ULONG count) {
  PFIELDINFO first = nullptr;
  PFIELDINFO prev = nullptr;
  allocated_.reserve(allocated_.size() + count);
  for (ULONG i = 0; i < count; ++i) {
    auto* f = new FIELDINFO{};
    f->cb = sizeof(FIELDINFO);
    allocated_.push_back(f);
    if (prev)
      prev->pNextFieldInfo = f;
    else
      first = f;
    prev = f;
  }
  return first;
}

bool FieldList::Owns(const FIELDINFO* field) const {
  return field && std::find(allocated_.begin(), allocated_.end(), field) != allocated_.end();
}

bool FieldList::IsInserted(const FIELDINFO* field) const { return IndexOf(field) >= 0; }

int FieldList::IndexOf(const FIELDINFO* field) const {
  auto it = std::find(order_.begin(), order_.end(), field);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

bool FieldList::Insert(PFIELDINFO first, size_t count, PFIELDINFO after, bool atFront) {
  if (count == 0 || (after && !IsInserted(after))) return false;
  std::vector<PFIELDINFO> batch;
  PFIELDINFO f = first;
  for (size_t i = 0; i < count; ++i, f = f->pNextFieldInfo) {
    // Owns runs before f is dereferenced, so a null or foreign pointer in the chain ends the call.
    // order_ is untouched until the whole batch has passed.
    if (!Owns(f) || IsInserted(f) || std::find(batch.begin(), batch.end(), f) != batch.end()) return false;
    batch.push_back(f);
    if (i + 1 < count && !f->pNextFieldInfo) return false;
  }
  // atFront wins over after. With A, B, C in order and after = A, the position is 0 + 1 = 1, so
  // the batch lands between A and B.
  auto at = atFront ? order_.begin() : after ? order_.begin() + IndexOf(after) + 1 : order_.end();
  order_.insert(at, batch.begin(), batch.end());
  Relink();
  return true;
}

bool FieldList::Remove(PFIELDINFO const* fields, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!IsInserted(fields[i])) return false;
  for (size_t i = 0; i < count; ++i) {
    order_.erase(std::find(order_.begin(), order_.end(), fields[i]));
    fields[i]->pNextFieldInfo = nullptr;
  }
  Relink();
  return true;
}

bool FieldList::Free(PFIELDINFO const* fields, size_t count) {
  // The search through the earlier entries refuses a column named twice, which would otherwise be
  // deleted twice.
  for (size_t i = 0; i < count; ++i)
    if (!Owns(fields[i]) || IsInserted(fields[i]) || std::find(fields, fields + i, fields[i]) != fields + i)
      return false;
  for (size_t i = 0; i < count; ++i) {
    allocated_.erase(std::find(allocated_.begin(), allocated_.end(), fields[i]));
    delete fields[i];
  }
  return true;
}

void FieldList::Relink() {
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i]->pNextFieldInfo = i + 1 < order_.size() ? order_[i + 1] : nullptr;
}

}  // namespace pm::cnr
