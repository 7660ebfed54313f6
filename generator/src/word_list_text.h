#pragma once
// The word list file's text as it is shipped: lines of five dice digits, a tab, a word.
#include <string_view>

namespace tn {
extern const std::string_view WordListText;
}
