#pragma once
// The icon a record shows: its own icon file, or the program's default record icon.
#include "pm/types.h"

namespace tn {

// Pointer resource 240 of the program.
inline constexpr ULONG DefaultRecordIconId = 240;
HPOINTER DefaultRecordIcon();

// A path that holds ".ICO" in any letter case and names a file that loads as an icon gives
// that icon and true; anything else the default record icon and false. The path is left as
// the caller gave it: file names tell letter case apart here.
bool LoadRecordIcon(const char* path, HPOINTER& icon);

}  // namespace tn
