#include "views/record_search.h"

#include <algorithm>
#include <cstring>

#include "storage/fields.h"
#include "document/record_fields.h"
#include "pm/text_fold.h"
#include "runtime/system.h"

namespace tn {

namespace {
constexpr std::int32_t kSearched[] = {FieldDescription, FieldUser, FieldURL, FieldSerialNumber, FieldMemo};
}  // namespace

void RecordSearch::Build(const std::vector<std::unique_ptr<ContainerClass>>& pages) {
  Clear();
  std::vector<std::vector<KeyRecord*>> records;
  std::size_t bytes = 0;
  for (const auto& page : pages) {
    records.push_back(page->Records());
    for (KeyRecord* record : records.back())
      for (std::int32_t field : kSearched)
        if (PCSZ text = FieldText(*record, field)) bytes += std::char_traits<char>::length(text) + 1;
  }
  // Room enough that the index never moves while it grows, leaving a copy behind unwiped:
  // folding keeps ASCII as long as it is, and seldom triples anything else.
  folded_.reserve(bytes * 3 + 16);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (KeyRecord* record : records[p]) {
      for (std::int32_t field : kSearched) {
        PCSZ text = FieldText(*record, field);
        // A blank field is stored as "----", which no one searches for.
        if (IsBlank(text) || std::strcmp(text, BlankFieldText) == 0) continue;
        PmFoldText(text, folded_);
        // A zero byte between the texts: no match runs from one field into the next.
        folded_ += '\0';
      }
      ends_.push_back(folded_.size());
      records_.push_back({p, record});
    }
  }
  built_ = true;
}

void RecordSearch::Clear() {
  WipeBeforeRelease(folded_);
  folded_.clear();
  folded_.shrink_to_fit();
  ends_.clear();
  records_.clear();
  built_ = false;
}

std::vector<RecordSearch::Hit> RecordSearch::Find(std::string_view text) const {
  std::vector<Hit> hits;
  std::string needle;
  PmFoldText(text, needle);
  if (needle.empty() || needle.find('\0') != std::string::npos) return hits;
  std::size_t at = 0;
  while ((at = folded_.find(needle, at)) != std::string::npos) {
    // The record whose texts hold the match; the search goes on after them.
    const auto end = std::upper_bound(ends_.begin(), ends_.end(), at);
    if (end == ends_.end()) break;
    hits.push_back(records_[static_cast<std::size_t>(end - ends_.begin())]);
    at = *end;
  }
  SecureWipe(needle);
  return hits;
}

}  // namespace tn
