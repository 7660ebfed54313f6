#pragma once
// Names for a key ring file that no save may put over something already there.
#include <string>

namespace tn {

// stem + extension, unless something of that name exists (a file, a folder, a dangling
// link, or the lock file of another tnpad that claimed the name); then stem + "-2" +
// extension, "-3" and so on.
std::string UnusedFileName(const std::string& stem, const std::string& extension);
// Whether one of those is there under the name.
bool FileNameTaken(const std::string& name);

}  // namespace tn
