/*
 * Splits the embedded text into words once, on the first call, and hands out that same list
 * afterwards.
 */
#include "generator/word_list.h"

#include "word_list_text.h"

namespace tn {

const std::vector<std::string_view>& PassphraseWords() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> list;
    std::string_view rest = WordListText;
    while (!rest.empty()) {
      const auto end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      // Without the npos case, end + 1 would wrap to 0 and an unterminated last line would repeat
      // forever.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      const auto tab = line.find('\t');
      if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
      if (!line.empty()) list.push_back(line);
    }
    return list;
  }();
  return words;
}

}  // namespace tn
