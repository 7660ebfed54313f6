// Where PmOpenUrl hands a URL: the desktop's default handler, or a test's recorder.
#pragma once
#include <functional>
#include <string>

namespace pm::internal {
// With a hook set, PmOpenUrl calls it instead of the desktop; none restores the desktop.
using OpenUrlHook = std::function<bool(const std::string& url)>;
void SetOpenUrlHook(OpenUrlHook hook);
}  // namespace pm::internal
