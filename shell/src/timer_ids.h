#pragma once
// The main client's timers, in one place so that no two share an identifier.
#include "pm/types.h"

namespace tn {

inline constexpr ULONG AutoSaveTimerId = 0x7E02;   // the pause after the last change
inline constexpr ULONG LockRetryTimerId = 0x7E03;  // a lock waiting for a dialog to close

}  // namespace tn
