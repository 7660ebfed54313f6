#include "views/undo_list.h"

#include "runtime/system.h"

namespace tn {

Deletion::~Deletion() {
  for (KeyRecord& record : records) ReleaseRecordTexts(record);
  for (std::string* text : {&name, &info, &application}) SecureWipe(text->data(), text->size());
}

void UndoList::Add(std::unique_ptr<Deletion> deletion) {
  if (!deletion) return;
  deletions_.push_back(std::move(deletion));
  while (deletions_.size() > Capacity) deletions_.pop_front();
}

std::unique_ptr<Deletion> UndoList::TakeLatest() {
  if (deletions_.empty()) return nullptr;
  std::unique_ptr<Deletion> latest = std::move(deletions_.back());
  deletions_.pop_back();
  return latest;
}

void UndoList::PageRestored(ULONG oldId, ULONG newId) {
  for (auto& d : deletions_)
    if (!d->wholePage && d->pageId == oldId) d->pageId = newId;
}

}  // namespace tn
