#pragma once
// Texts brought to one form for search, so that letter case and accents do not count:
// "Grüße" and "GRUSSE" fold alike. Latin letters with accents (Latin-1 and Latin
// Extended-A) lose them, ASCII, Greek and Cyrillic capitals become small; every other
// byte stays as it is. The desktop program folds with Qt's tables; this console tool has
// no Qt, and these letters are what key rings hold.
#include <string>
#include <string_view>

namespace tn {

std::string FoldForSearch(std::string_view text);

}  // namespace tn
