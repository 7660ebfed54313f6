#pragma once
// The nine record fields: the numbers that column layouts, sort keys, dialogs and the
// document share, with each field's column title and XML attribute name.
#include <cstdint>
#include <string_view>

namespace tn {

enum : std::int32_t {
  FieldIcon = 1,
  FieldDescription = 2,
  FieldUser = 3,
  FieldPassword = 4,
  FieldURL = 5,
  FieldSerialNumber = 6,
  FieldMemo = 7,
  FieldLastUpdate = 8,
  FieldExpiryDate = 9,
};

inline constexpr std::int32_t FirstField = FieldIcon;
inline constexpr std::int32_t LastField = FieldExpiryDate;
inline constexpr std::int32_t RecordFieldCount = 9;

// "----": what a field left blank holds.
inline constexpr char BlankFieldText[] = "----";

bool IsFieldNumber(std::int32_t field);
// "Icon", "Description", ...; empty for a number outside 1 to 9.
std::string_view FieldTitle(std::int32_t field);
// "icon", "description", ...; empty for a number outside 1 to 9.
std::string_view FieldAttributeName(std::int32_t field);
// The field whose attribute name matches exactly, or 0.
std::int32_t FieldOfAttributeName(std::string_view attributeName);

}  // namespace tn
