/*
 * Accepts http and https addresses that name a host and mailto addresses with something after the
 * colon; everything else, such as "file:" or a bare host name, is refused.
 */
#include "document/url_check.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace tn {
namespace {

// Only text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool DesktopMayOpen(const char* url) {
  if (!url) return false;
  const std::string_view text(url);
  // Unsigned, so that bytes from 0x80 up pass instead of counting as negative.
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7f) return false;
  for (std::string_view web : {"http://", "https://"}) {
    if (!StartsWithNoCase(text, web)) continue;
    // A host must follow: "http:///etc/passwd" names none.
    const std::string_view rest = text.substr(web.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
  }
  return StartsWithNoCase(text, "mailto:") && text.size() > std::strlen("mailto:");
}

}  // namespace tn
