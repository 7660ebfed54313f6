#pragma once
// File selection for "~Load...", "Save ~as...", "~Import" and "~Export".
#include <string>

#include "pm/types.h"

namespace tn {

enum class FileChoice {
  Open,  // "~Load...", "~Import": the file must exist
  Save,  // "Save ~as...", "~Export": a name that does not exist yet is taken
};

// "*.crp" when encrypted, "*.xml" otherwise.
const char* KeyRingFileMask(bool encrypted);

// Runs the file dialog modally over owner, starting with the mask of encrypted, which
// also filters the files shown. True when a file was chosen; name is then its full path.
// False when cancelled; name is then left as it was. The commands pass the document's
// Encrypted for "~Load...", "Save ~as..." and "~Export", false for "~Import".
bool ChooseFile(HWND owner, std::string& name, bool encrypted, FileChoice choice);
// The same with a mask of its own ("*.csv"), for the files of other programs.
bool ChooseFileOfMask(HWND owner, std::string& name, const char* mask, FileChoice choice);

}  // namespace tn
