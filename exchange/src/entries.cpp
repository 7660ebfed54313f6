/*
 * Helpers on the page-and-entry data that imports fill and exports read: they count entries, find
 * or make a page by name, and fold extra fields into the memo text.
 */
#include "exchange/entries.h"

namespace tn {

std::size_t ExchangeData::EntryCount() const {
  std::size_t count = 0;
  for (const ExchangePage& page : pages) count += page.entries.size();
  return count;
}

// A missing page is appended at the end, so asking twice for one name gives the same page and
// entries gather there.
ExchangePage& ExchangeData::PageNamed(const std::string& name) {
  for (ExchangePage& page : pages)
    if (page.name == name) return page;
  pages.push_back({name, {}, {}});
  return pages.back();
}

std::string MemoWithExtras(const ExchangeEntry& entry) {
  std::string memo = entry.memo;
  for (const auto& [name, value] : entry.extras) {
    // The break goes only between parts: memo "a" with extra Tags = x gives "a", then "Tags: x" on
    // the next line, while an empty memo starts directly with "Tags: x".
    if (!memo.empty()) memo += '\n';
    memo += name + ": " + value;
  }
  return memo;
}

}  // namespace tn
