#pragma once
// A page's column layout as the key ring file gives it: the Column elements of its
// ColumnStyle.
#include "document/record_fields.h"
#include "xml/dom.h"

namespace tn {

// The layout a ColumnStyle element gives, starting from layout. What our writer produces
// reads back exactly. Whatever else a file holds (an unknown name, an order that is no
// number from 3 to 9, a field named twice, fewer than seven Columns) is ignored where it
// cannot be placed, and the fields left without a position fill the free positions in
// field order, shown: each of the fields 3 to 9 stands exactly once at positions 3 to 9.
ColumnLayout ReadColumnStyle(const TDOMElement* columnStyle, const ColumnLayout& layout);

}  // namespace tn
