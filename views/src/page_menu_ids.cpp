#include "views/page_menu_ids.h"

namespace tn {
namespace {

// The first hundred pages: the identifiers the menus have always had.
constexpr std::uint16_t kClassicBase[] = {2000, 2100, 3000, 3100};
constexpr std::size_t kClassicPages = 100;
// The pages after them: a range of 10000 identifiers per kind, clear of every command.
constexpr std::uint32_t kWideBase[] = {10000, 20000, 30000, 40000};

}  // namespace

std::uint16_t PageItemId(PageItemKind kind, std::size_t index) {
  const auto k = static_cast<std::size_t>(kind);
  if (index < kClassicPages) return static_cast<std::uint16_t>(kClassicBase[k] + index);
  if (index >= MaxPageItems) return 0;
  return static_cast<std::uint16_t>(kWideBase[k] + index);
}

std::optional<PageItem> DecodePageItem(std::uint16_t id) {
  for (std::size_t k = 0; k < 4; ++k) {
    const auto kind = static_cast<PageItemKind>(k);
    if (id >= kClassicBase[k] && id < kClassicBase[k] + kClassicPages)
      return PageItem{kind, static_cast<std::size_t>(id - kClassicBase[k])};
    if (id >= kWideBase[k] + kClassicPages && id < kWideBase[k] + MaxPageItems)
      return PageItem{kind, static_cast<std::size_t>(id - kWideBase[k])};
  }
  return std::nullopt;
}

}  // namespace tn
