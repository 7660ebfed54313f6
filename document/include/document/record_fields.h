#pragma once
// The small helpers every holder of a record's texts shares: the default column layout,
// the date text form, the blank test and the zero-terminated copies a record keeps.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tn {

// One detail-view position: the field shown there and whether it is shown.
struct ColumnSlot {
  std::int32_t ColumnId;
  std::uint8_t Displayed;
};
inline bool operator==(const ColumnSlot& a, const ColumnSlot& b) {
  return a.ColumnId == b.ColumnId && a.Displayed == b.Displayed;
}

// Nine slots; slot p (1 to 9) is element p - 1. Slots 1 and 2 are always icon and
// description.
using ColumnLayout = std::array<ColumnSlot, 9>;

// Slot p shows field p, every slot displayed.
const ColumnLayout& DefaultColumnLayout();

// The date text form of every record date: "yyyy/mm/dd". Start-up calls it once.
inline constexpr char RecordDateFormat[] = "yyyy/mm/dd";
void SetupRecordFieldDefaults();

// None, empty, or exactly one space.
bool IsBlank(const char* text);

// A record's own zero-terminated copy of source (none for none, an empty copy for an
// empty source); previous is released. Released texts are wiped first: they may be
// passwords.
char* CopyText(char* previous, const char* source);
// None for an empty string, else a copy; previous is released.
char* TextFromString(char* previous, std::string_view s);
// Wipes and frees a text made by CopyText or TextFromString; none is allowed.
void ReleaseText(char* text);

// Today in the record date form.
std::string TodayText();

}  // namespace tn
