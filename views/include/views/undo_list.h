#pragma once
// The deletions of this run that "Edit" / "Undo Delete" can take back: records and whole
// pages, the latest last. A deleted record's texts live only here, never in what is saved;
// they are wiped when the list drops them (past its capacity, on Clear) and when it goes.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/key_record.h"
#include "document/record_fields.h"
#include "pm/pm.h"

namespace tn {

struct Deletion {
  Deletion() = default;
  ~Deletion();
  Deletion(const Deletion&) = delete;
  Deletion& operator=(const Deletion&) = delete;

  bool wholePage = false;
  ULONG pageId = 0;           // a record's page
  std::size_t position = 0;   // the record's place in its page, or the page's in the notebook
  std::vector<KeyRecord> records;  // their texts are the deletion's
  // A page's settings.
  std::string name, info, application;
  ColumnLayout columns;
  std::uint8_t passwordMode = 0;
  bool populated = false;
};

class UndoList {
 public:
  // How many deletions are kept; the oldest goes past it.
  static constexpr std::size_t Capacity = 10;

  void Add(std::unique_ptr<Deletion> deletion);
  // The latest deletion, now the caller's; none when the list is empty.
  std::unique_ptr<Deletion> TakeLatest();
  bool Empty() const { return deletions_.empty(); }
  std::size_t Size() const { return deletions_.size(); }
  // A page came back under a new id: the deletions of its records follow it.
  void PageRestored(ULONG oldId, ULONG newId);
  void Clear() { deletions_.clear(); }

 private:
  std::deque<std::unique_ptr<Deletion>> deletions_;
};

}  // namespace tn
