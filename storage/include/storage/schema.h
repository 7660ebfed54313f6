#pragma once
// The names of a key ring document: its elements, their attributes and the fixed values.
#include <cstdint>

namespace tn::schema {

// Elements, from the root down.
inline constexpr char TresnikData[] = "TresnikData";
inline constexpr char Page[] = "Page";
inline constexpr char Style[] = "Style";
inline constexpr char ColumnStyle[] = "ColumnStyle";
inline constexpr char Column[] = "Column";
inline constexpr char Item[] = "Item";

// Attributes of Page, Style and Column; the record attributes are in fields.h.
inline constexpr char AttrName[] = "name";  // Page and Column
inline constexpr char AttrInfo[] = "info";
inline constexpr char AttrApplication[] = "Application";
inline constexpr char AttrOrder[] = "order";
inline constexpr char AttrDisp[] = "disp";
// On Item, written only as "FALSE", when the record is left out of the expiry check.
inline constexpr char AttrExpireCheck[] = "ExpireCheck";

inline constexpr char ValueTrue[] = "TRUE";
inline constexpr char ValueFalse[] = "FALSE";

// The seven Column elements carry the orders 3 to 9, the fields after icon and description.
inline constexpr std::int32_t FirstColumnOrder = 3;
inline constexpr std::int32_t LastColumnOrder = 9;
inline constexpr std::int32_t ColumnElementCount = LastColumnOrder - FirstColumnOrder + 1;

}  // namespace tn::schema
