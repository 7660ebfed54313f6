// The detail view's columns of one container: allocation and display order.
#pragma once

#include <pm/container.h>

#include <cstddef>
#include <vector>

namespace pm::cnr {

class FieldList {
 public:
  FieldList() = default;
  FieldList(const FieldList&) = delete;
  FieldList& operator=(const FieldList&) = delete;
  ~FieldList();  // frees every column it allocated

  // count zeroed columns chained through pNextFieldInfo; nullptr when count is 0.
  PFIELDINFO Allocate(ULONG count);
  bool Owns(const FIELDINFO* field) const;
  bool IsInserted(const FIELDINFO* field) const;
  // Inserts count columns from first along pNextFieldInfo, after `after`, at the front,
  // or at the end when after is nullptr. Once inserted, pNextFieldInfo links the
  // inserted columns in display order.
  bool Insert(PFIELDINFO first, size_t count, PFIELDINFO after, bool atFront);
  bool Remove(PFIELDINFO const* fields, size_t count);
  bool Free(PFIELDINFO const* fields, size_t count);  // only columns not inserted

  const std::vector<PFIELDINFO>& Order() const { return order_; }
  size_t Count() const { return order_.size(); }
  int IndexOf(const FIELDINFO* field) const;  // -1 when not inserted

 private:
  void Relink();
  std::vector<PFIELDINFO> order_;
  std::vector<PFIELDINFO> allocated_;
};

}  // namespace pm::cnr
