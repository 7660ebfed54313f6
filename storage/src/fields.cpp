/*
 * Translates record field numbers to titles and XML attribute names, and attribute names back to
 * numbers. One table indexed by number minus FirstField serves both directions, so its rows must
 * stay in field order. Numbers out of range give an empty view.
 */
#include "storage/fields.h"

namespace tn {
namespace {

struct FieldNames {
  std::string_view title;
  std::string_view attribute;
};

constexpr FieldNames Fields[RecordFieldCount] = {
    {"Icon", "icon"},
    {"Description", "description"},
    {"User", "user"},
    {"Password", "password"},
    {"URL", "URL"},
    {"Serial Number", "serial_number"},
    {"Memo", "memo"},
    {"Last Update", "last_update"},
    {"Expiry Date", "expiry_date"},
};

}  // namespace

bool IsFieldNumber(std::int32_t field) { return field >= FirstField && field <= LastField; }

std::string_view FieldTitle(std::int32_t field) {
  return IsFieldNumber(field) ? Fields[field - FirstField].title : std::string_view();
}

std::string_view FieldAttributeName(std::int32_t field) {
  return IsFieldNumber(field) ? Fields[field - FirstField].attribute : std::string_view();
}

// Matching is exact, case included: "URL" is found, "url" gives 0, as an unknown name does.
std::int32_t FieldOfAttributeName(std::string_view attributeName) {
  for (std::int32_t field = FirstField; field <= LastField; ++field)
    if (Fields[field - FirstField].attribute == attributeName) return field;
  return 0;
}

}  // namespace tn
