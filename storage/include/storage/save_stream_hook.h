#pragma once
// A way for tests to stand between a save and its files: the hook gets the name of the
// file being replaced (the key ring, or "NOW-WORK") and the stream of its temporary file,
// and returns the stream the save writes through, so that a test can make the disk fail
// after n bytes. The program never sets it.
#include <functional>
#include <memory>
#include <string>

#include "runtime/stream.h"

namespace tn {

using SaveStreamHook = std::function<std::unique_ptr<TStream>(const std::string& fileName, TStream& file)>;

// An empty hook removes it.
void SetSaveStreamHook(SaveStreamHook hook);

}  // namespace tn
