#pragma once
// The EFF large word list (7776 words, Electronic Frontier Foundation, CC BY 3.0), built
// into the program from data/eff_large_wordlist.txt.
#include <string_view>
#include <vector>

namespace tn {

// In the list's order; the views point into the program's own constant data.
const std::vector<std::string_view>& PassphraseWords();

}  // namespace tn
