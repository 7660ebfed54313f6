/*
 * Reads a column layout in three passes over an array indexed by position. The first enters what
 * the Column elements validly say, the second frees the positions that repeat a field, and the
 * third gives the free positions to the fields still missing. Slots 1 and 2 come through from the
 * layout passed in, and without a Column all of it does.
 */
#include "document/column_style.h"

#include "storage/fields.h"
#include "storage/schema.h"
#include "runtime/strings.h"

namespace tn {
namespace {

constexpr std::int32_t kFirst = schema::FirstColumnOrder;
constexpr std::int32_t kLast = schema::LastColumnOrder;

const TDOMElement* NextColumn(const TDOMNode* node) {
  for (; node; node = node->NextSibling())
    if (node->NodeType() == ELEMENT_NODE && node->NodeName() == schema::Column)
      return static_cast<const TDOMElement*>(node);
  return nullptr;
}

// Only plain decimal digits: "4x" or " 4" is no order.
std::int32_t OrderOf(const std::string& text) {
  // The result 0 is below kFirst, so the caller drops it as out of range. Two digits at most keep
  // the value under 100; "03" still reads as 3.
  if (text.empty() || text.size() > 2) return 0;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

ColumnLayout ReadColumnStyle(const TDOMElement* columnStyle, const ColumnLayout& layout) {
  ColumnLayout result = layout;
  const TDOMElement* column = columnStyle ? NextColumn(columnStyle->FirstChild()) : nullptr;
  if (!column) return result;
  // Positions 3 to 9 as the file gives them; a later Column of the same order wins.
  ColumnSlot given[kLast + 1] = {};
  // A Column that is skipped as invalid still counts towards the limit.
  for (std::int32_t n = 0; column && n < schema::ColumnElementCount;
       ++n, column = NextColumn(column->NextSibling())) {
    const std::int32_t field = FieldOfAttributeName(column->GetAttribute(schema::AttrName));
    const std::int32_t order = OrderOf(column->GetAttribute(schema::AttrOrder));
    if (field < FieldUser || field > LastField || order < kFirst || order > kLast) continue;
    given[order] = {field, UpperCase(column->GetAttribute(schema::AttrDisp)) == schema::ValueTrue
                               ? std::uint8_t{1}
                               : std::uint8_t{0}};
  }
  // The lowest position wins, not the first element: a field given at 7 and then at 4 stays at 4,
  // and 7 becomes free.
  bool placed[LastField + 1] = {};
  for (std::int32_t p = kFirst; p <= kLast; ++p) {
    const ColumnSlot slot = given[p];
    if (slot.ColumnId == 0 || placed[slot.ColumnId]) {
      given[p].ColumnId = 0;
      continue;
    }
    placed[slot.ColumnId] = true;
  }
  // Only moves upwards, and cannot pass LastField: there are as many fields as positions, so a
  // free position means an unplaced field.
  std::int32_t missing = FieldUser;
  for (std::int32_t p = kFirst; p <= kLast; ++p) {
    if (given[p].ColumnId == 0) {
      while (placed[missing]) ++missing;
      placed[missing] = true;
      given[p] = {missing, 1};
    }
    result[p - 1] = given[p];
  }
  return result;
}

}  // namespace tn
