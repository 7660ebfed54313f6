#pragma once
// Base64 with the RFC 4648 alphabet and "=" filling.
#include <string>
#include <string_view>

namespace tn {

std::string Base64Encode(std::string_view bytes);
// Takes four characters at a time; a trailing group of fewer than four is ignored, and
// so are line breaks, spaces and tabs. Any other character outside the alphabet, or a
// "=" where none can stand, raises EConvertError.
std::string Base64Decode(std::string_view text);

}  // namespace tn
