#pragma once
// KeePass 2's unencrypted XML, as KeePass 2 and KeePassXC export it: groups become pages
// (nested ones "A/B", the root group's own name dropped), entries records.
#include <string>
#include <string_view>

#include "exchange/entries.h"

namespace tn {

// The entries of the file, a page for each group with entries and each empty group (not
// for a group that holds only groups); a text that is not such a file gives a problem and nothing
// else, and what an entry holds that tnpad cannot keep (an attachment) gives a problem
// with the entry's line. The recycle bin and entries' histories are left out.
ExchangeData ReadKeePassXml(std::string_view text);

// A file KeePassXC imports: one group per page under the root group "Root", tnpad's
// serial number and icon file as the entries' fields "Serial Number" and "Icon File".
std::string WriteKeePassXml(const ExchangeData& data);

}  // namespace tn
