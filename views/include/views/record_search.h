#pragma once
// Finding records across the pages: each record's description, user, URL, serial number
// and memo (never its password), folded once into an index, then looked up for each text
// typed. The index holds copies of those texts: it is wiped when cleared or rebuilt.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "views/container_view.h"

namespace tn {

class RecordSearch {
 public:
  struct Hit {
    std::size_t page;  // position in the page list the index was built from
    KeyRecord* record;
  };

  RecordSearch() = default;
  ~RecordSearch() { Clear(); }
  RecordSearch(const RecordSearch&) = delete;
  RecordSearch& operator=(const RecordSearch&) = delete;

  void Build(const std::vector<std::unique_ptr<ContainerClass>>& pages);
  void Clear();
  bool Built() const { return built_; }
  // The records whose texts contain text, ignoring letter case and accents, in page order
  // and within a page in record order; none for an empty text.
  std::vector<Hit> Find(std::string_view text) const;

 private:
  std::string folded_;              // the records' texts, each ended by a zero byte
  std::vector<std::size_t> ends_;   // where each record's texts end in folded_
  std::vector<Hit> records_;
  bool built_ = false;
};

}  // namespace tn
