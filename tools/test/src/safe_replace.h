#pragma once
#include <string>

namespace tn {

// Writes bytes to a new file readable and writable by its owner only, made beside
// fileName, and puts it in fileName's place only once it is complete and on the disk:
// a failure leaves any earlier file of that name as it was. EFCreateError when the file
// cannot be made or put in place, EWriteError when writing fails.
void ReplaceFileSafely(const std::string& fileName, const std::string& bytes);

}  // namespace tn
