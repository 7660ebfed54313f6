#pragma once
// The identifiers of commands (menu items, toolbar buttons, accelerators) and of the
// resources that carry them, named once for resources/, shell/, views/ and dialogs/.
// Header only: including it links nothing.
#include <cstdint>

namespace tn::ids {

// Each feature keeps its identifiers in a block of its own, inside its range.

// Strong format, passphrase change and locking: commands 500-519, dialogs 1400-1449.
inline constexpr std::uint16_t Lock = 500;              // File / Lock, Ctrl+L
inline constexpr std::uint16_t ChangePassphrase = 501;  // File / Change Passphrase...
inline constexpr std::uint16_t Encrypt = 502;           // File / Encrypt... (plain runs)

// Find, undo, open URL, page turning, view and run items: commands 520-559, dialogs 1450-1499.
inline constexpr std::uint16_t Find = 520;          // Edit / Find, Ctrl+F: the focus to the search field
inline constexpr std::uint16_t UndoDelete = 521;    // Edit / Undo Delete, Ctrl+Z
inline constexpr std::uint16_t OpenUrl = 522;       // Record / Open URL, Ctrl+U
inline constexpr std::uint16_t PreviousPage = 523;  // Page / Previous Page, Ctrl+PgUp
inline constexpr std::uint16_t NextPage = 524;      // Page / Next Page, Ctrl+PgDn
inline constexpr std::uint16_t EditMenu = 525;      // the "~Edit" submenu
inline constexpr std::uint16_t FindResults = 526;   // a result of the search list chosen (Enter, double click)
inline constexpr std::uint16_t SearchField = 1450;  // the search field beside the toolbar
inline constexpr std::uint16_t ResultList = 1451;   // the search's result list, in place of the notebook
inline constexpr std::uint16_t MainAccelTable = 255;  // the main frame's keys (its resource id)
inline constexpr std::uint16_t BrowseProgramButton = 1452;  // "Browse..." in Page Configuration
inline constexpr std::uint16_t BrowseIconButton = 1453;     // "Browse..." in Record Configuration

// Password generator and settings: commands 560-579, dialogs 1500-1549.
inline constexpr std::uint16_t Settings = 560;  // File / Settings...

// Import and export in other formats: commands 580-589, dialogs 1600-1649.

// Start-up question and automatic saving: commands 590-599, dialogs 1550-1599.

}  // namespace tn::ids
