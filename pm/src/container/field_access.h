// Reading a column's value out of a record at the column's offset, every time it is
// needed: the container keeps no copy of what the records hold.
#pragma once

#include "record_store.h"

#include <cstring>

namespace pm::cnr {

template <typename T>
bool ReadField(const RECORDCORE* rec, ULONG offset, T* out) {
  if (offset > RecordStore::Size(rec) || RecordStore::Size(rec) - offset < sizeof(T)) return false;
  std::memcpy(out, reinterpret_cast<const char*>(rec) + offset, sizeof(T));
  return true;
}

// The text of a CFA_STRING column, or nullptr.
inline const char* FieldText(const RECORDCORE* rec, const FIELDINFO* field) {
  PSZ text = nullptr;
  return ReadField(rec, field->offStruct, &text) ? text : nullptr;
}

// Where a column's text pointer lives in the record, for the in-place editor.
inline PSZ* FieldTextSlot(PRECORDCORE rec, const FIELDINFO* field) {
  if (field->offStruct > RecordStore::Size(rec) || RecordStore::Size(rec) - field->offStruct < sizeof(PSZ))
    return nullptr;
  return reinterpret_cast<PSZ*>(reinterpret_cast<char*>(rec) + field->offStruct);
}

inline HPOINTER FieldIcon(const RECORDCORE* rec, const FIELDINFO* field) {
  HPOINTER icon = 0;
  return ReadField(rec, field->offStruct, &icon) ? icon : 0;
}

}  // namespace pm::cnr
