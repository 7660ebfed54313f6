#pragma once
#include <functional>
#include <string>

#include "runtime/stream.h"

namespace tn {

// Writes a new file readable and writable by its owner only, made beside fileName and
// written through the descriptor that created it, and puts it in fileName's place only
// once it is complete and on the disk: a failure leaves any earlier file of that name as
// it was. A file the owner may not write (no owner write bit) is not replaced. SIGTERM,
// SIGINT or SIGHUP while the new file is unfinished remove it before the tool ends.
// EFCreateError when the file cannot be made or put in place, EWriteError when writing
// fails, and whatever write raises.
void ReplaceFileSafely(const std::string& fileName, const std::function<void(TStream&)>& write);

}  // namespace tn
