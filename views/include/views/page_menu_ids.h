#pragma once
// The identifiers of the page items in the "~CopyTo" and "~MoveTo" submenus, of the main
// menu and of the records' pop-up menu. The first 100 pages keep the identifiers the menus
// have always used (2000 + i, 2100 + i; 3000 + i, 3100 + i); the pages after them get
// ranges of their own, so that no item of one page ever stands for another.
#include <cstddef>
#include <cstdint>
#include <optional>
#include "resources/command_ids.h"

namespace tn {

inline constexpr std::uint16_t CopyToSubmenuId = ids::CopyToMenu;
inline constexpr std::uint16_t MoveToSubmenuId = ids::MoveToMenu;

enum class PageItemKind { MainCopy, MainMove, PopupCopy, PopupMove };

// Pages at positions from this one on have no submenu items.
inline constexpr std::size_t MaxPageItems = 10000;

// The item of page i, or 0 when i >= MaxPageItems.
std::uint16_t PageItemId(PageItemKind kind, std::size_t index);

struct PageItem {
  PageItemKind kind;
  std::size_t index;
};
// Which page item an identifier stands for, or none when it is no page item.
std::optional<PageItem> DecodePageItem(std::uint16_t id);

}  // namespace tn
