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

// Password generator and settings: commands 560-579, dialogs 1500-1549.
inline constexpr std::uint16_t Settings = 560;  // File / Settings...

// Import and export in other formats: commands 580-589, dialogs 1600-1649.

// Start-up question and automatic saving: commands 590-599, dialogs 1550-1599.
// The passphrase asked a second time for a key ring that does not exist yet, and the line
// that says what the dialog wants or what was wrong with the last answer (dialog 1200).
inline constexpr std::uint16_t PassphraseAgainLabel = 1550;
inline constexpr std::uint16_t PassphraseAgainField = 1551;
inline constexpr std::uint16_t PassphraseMessage = 1552;

}  // namespace tn::ids
