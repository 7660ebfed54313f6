#pragma once
// Byte-string helpers: no character set is assumed beyond ASCII letters.
#include <string>
#include <string_view>

namespace tn {

// Only the bytes a to z change.
std::string UpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // ASCII case-insensitive
std::string IntToStr(long long value);
long long StrToInt(const std::string& text);  // EConvertError
bool TryStrToInt(const std::string& text, long long& value);
// printf-style "%s" substitution of one argument, as the runtime's messages use it.
std::string FormatOne(std::string_view pattern, std::string_view argument);

}  // namespace tn
