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
// Dialog "Change Passphrase" (also "Encrypt", without the current passphrase).
inline constexpr std::uint16_t PassphraseChangeDialog = 1400;
inline constexpr std::uint16_t CurrentPassphraseLabel = 1401;
inline constexpr std::uint16_t CurrentPassphraseField = 1402;
inline constexpr std::uint16_t NewPassphraseLabel = 1403;
inline constexpr std::uint16_t NewPassphraseField = 1404;
inline constexpr std::uint16_t RepeatPassphraseLabel = 1405;
inline constexpr std::uint16_t RepeatPassphraseField = 1406;
inline constexpr std::uint16_t PassphraseChangeProblem = 1407;  // why OK did not close it
// Locking: the panel that stands in for the pages while the key ring is locked.
inline constexpr std::uint16_t LockPanel = 1410;
inline constexpr std::uint16_t LockFileName = 1411;        // which key ring is locked
inline constexpr std::uint16_t LockPassphraseLabel = 1412;
inline constexpr std::uint16_t LockPassphraseField = 1413;
inline constexpr std::uint16_t UnlockButton = 1414;
inline constexpr std::uint16_t LockProblem = 1415;         // why the last try did not unlock

// Find, undo, open URL, page turning, view and run items: commands 520-559, dialogs 1450-1499.

// Password generator and settings: commands 560-579, dialogs 1500-1549.
inline constexpr std::uint16_t Settings = 560;  // File / Settings...

// Import and export in other formats: commands 580-589, dialogs 1600-1649.
inline constexpr std::uint16_t ImportFrom = 580;        // File / Import from (submenu)
inline constexpr std::uint16_t ImportCsv = 581;         // File / Import from / CSV...
inline constexpr std::uint16_t ImportKeePassXml = 582;  // File / Import from / KeePass XML...
inline constexpr std::uint16_t ExportTo = 583;          // File / Export to (submenu)
inline constexpr std::uint16_t ExportCsv = 584;         // File / Export to / CSV...
inline constexpr std::uint16_t ExportKeePassXml = 585;  // File / Export to / KeePass XML...

// Start-up question and automatic saving: commands 590-599, dialogs 1550-1599.

}  // namespace tn::ids
