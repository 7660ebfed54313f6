// Profiles: a program's settings in a file of its own, by application name and key, as
// texts and numbers. The file is an INI-style text file (QSettings underneath); a profile
// that cannot be read gives the defaults, and nothing is written before PrfCloseProfile.
#pragma once
#include "pm/types.h"

using HINI = LHANDLE;

// Opens (or starts) the profile file; its folder is made when it is written. 0 without a
// name.
HINI PrfOpenProfile(HAB hab, PCSZ fileName);
// Writes what was changed to the file and forgets the handle; FALSE when the file could
// not be written.
BOOL PrfCloseProfile(HINI hini);

// The text of the key, or of pszDefault when the key is missing, copied into the buffer
// (cut to fit, always ended by a zero); the bytes copied, the zero included.
ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ pszDefault, PVOID buffer, ULONG bufferMax);
// The key's text read as a whole number; the default when it is missing or no number.
LONG PrfQueryProfileInt(HINI hini, PCSZ app, PCSZ key, LONG lDefault);
// Sets the key's text; a null text removes the key.
BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ data);
