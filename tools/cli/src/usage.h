#pragma once
// The help texts of tnpad-cli and of each verb.
#include <string>
#include <string_view>

namespace tn {

std::string_view CliHelp();
// Empty for a verb that does not exist.
std::string_view VerbHelp(std::string_view verb);

}  // namespace tn
