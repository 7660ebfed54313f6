/*
 * Text helpers without state of their own: ASCII case, whole numbers, and a pattern with one gap.
 * StrToInt turns the false of TryStrToInt into an exception.
 */
#include "runtime/strings.h"

#include <cerrno>
#include <cstdlib>

#include "runtime/error.h"

namespace tn {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

std::string IntToStr(long long value) { return std::to_string(value); }

bool TryStrToInt(const std::string& text, long long& value) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but never clears it, so an older error would refuse a good
  // number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused; value stays untouched on failure.
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  value = v;
  return true;
}

long long StrToInt(const std::string& text) {
  long long value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

std::string FormatOne(std::string_view pattern, std::string_view argument) {
  std::string out(pattern);
  // The first "%s" is filled; a pattern without one comes back unchanged.
  auto at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, argument);
  return out;
}

}  // namespace tn
