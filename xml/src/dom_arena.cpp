#include "dom_arena.h"

#include <cstring>
#include <new>

#include "runtime/system.h"

#if defined(__SANITIZE_ADDRESS__)
#define TN_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TN_ARENA_ASAN 1
#endif
#endif

#ifdef TN_ARENA_ASAN
#include <sanitizer/asan_interface.h>
// A piece given back, and the unused rest of a page, stay out of bounds for the
// sanitizer, so that a node used after its removal is still reported.
#define TN_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define TN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define TN_POISON(p, n) ((void)(p), (void)(n))
#define TN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tn {

struct TDOMArena::Page {
  Page* next;
  std::size_t size;  // with this header
};

struct TDOMArena::Block {
  Block* previous;
  Block* next;
  std::size_t size;  // with this header
};

namespace {

std::size_t HashName(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

}  // namespace

TDOMArena::TDOMArena() {
  textName_ = Intern("#text");
  commentName_ = Intern("#comment");
  cdataName_ = Intern("#cdata-section");
}

TDOMArena::~TDOMArena() {
  for (std::size_t i = 0; i < nameSlots_; ++i) {
    if (auto* name = const_cast<std::string*>(names_[i])) {
      // A long name has a buffer of its own; the string itself is in a page.
      SecureWipe(name->data(), name->capacity());
      name->~basic_string();
    }
  }
  ::operator delete(names_, nameSlots_ * sizeof(*names_));
  for (Page* page = pages_; page;) {
    Page* next = page->next;
    const std::size_t size = page->size;
    TN_UNPOISON(page, size);
    // The page being filled is used only up to next_.
    SecureWipe(page, page == pages_ ? static_cast<std::size_t>(next_ - reinterpret_cast<char*>(page)) : size);
    ::operator delete(page, size);
    page = next;
  }
  while (blocks_) FreeBlock(blocks_ + 1);
}

void* TDOMArena::Allocate(std::size_t size) {
  size = RoundUp(size == 0 ? 1 : size);
  if (size > LargestSmall) return AllocateBlock(size);
  void*& freeList = freeLists_[size / 8];
  if (freeList) {
    void* piece = freeList;
    TN_UNPOISON(piece, size);
    std::memcpy(&freeList, piece, sizeof(void*));
    return piece;
  }
  if (static_cast<std::size_t>(end_ - next_) < size) return AllocatePage(size);
  void* piece = next_;
  next_ += size;
  TN_UNPOISON(piece, size);
  return piece;
}

void* TDOMArena::AllocatePage(std::size_t size) {
  const std::size_t pageSize = nextPageSize_;
  if (nextPageSize_ < LargestPageSize) nextPageSize_ *= 2;
  auto* page = static_cast<Page*>(::operator new(pageSize));
  page->size = pageSize;
  page->next = pages_;
  // The rest of the page being left is used no more; it is wiped with the page.
  if (pages_) TN_UNPOISON(next_, static_cast<std::size_t>(end_ - next_));
  pages_ = page;
  next_ = reinterpret_cast<char*>(page) + RoundUp(sizeof(Page));
  end_ = reinterpret_cast<char*>(page) + pageSize;
  TN_POISON(next_, static_cast<std::size_t>(end_ - next_));
  void* piece = next_;
  next_ += size;
  TN_UNPOISON(piece, size);
  return piece;
}

void* TDOMArena::AllocateBlock(std::size_t size) {
  const std::size_t total = RoundUp(sizeof(Block)) + size;
  auto* block = static_cast<Block*>(::operator new(total));
  block->size = total;
  block->previous = nullptr;
  block->next = blocks_;
  if (blocks_) blocks_->previous = block;
  blocks_ = block;
  return block + 1;
}

void TDOMArena::FreeBlock(void* piece) {
  Block* block = static_cast<Block*>(piece) - 1;
  if (block->previous)
    block->previous->next = block->next;
  else
    blocks_ = block->next;
  if (block->next) block->next->previous = block->previous;
  const std::size_t total = block->size;
  SecureWipe(block, total);
  ::operator delete(block, total);
}

void TDOMArena::Free(void* piece, std::size_t size) {
  if (!piece) return;
  size = RoundUp(size == 0 ? 1 : size);
  if (size > LargestSmall) {
    FreeBlock(piece);
    return;
  }
  SecureWipe(piece, size);
  void*& freeList = freeLists_[size / 8];
  std::memcpy(piece, &freeList, sizeof(void*));
  freeList = piece;
  TN_POISON(piece, size);
}

std::size_t TDOMArena::Slot(std::string_view name, std::size_t hash) const {
  const std::size_t mask = nameSlots_ - 1;
  std::size_t slot = hash & mask;
  while (names_[slot] && *names_[slot] != name) slot = (slot + 1) & mask;
  return slot;
}

const std::string* TDOMArena::Find(std::string_view name) const {
  if (nameSlots_ == 0) return nullptr;
  return names_[Slot(name, HashName(name))];
}

const std::string* TDOMArena::Intern(std::string_view name) {
  if ((nameCount_ + 1) * 2 > nameSlots_) GrowNames();
  const std::size_t slot = Slot(name, HashName(name));
  if (names_[slot]) return names_[slot];
  void* place = Allocate(sizeof(std::string));
  const std::string* interned;
  try {
    interned = new (place) std::string(name);
  } catch (...) {
    Free(place, sizeof(std::string));
    throw;
  }
  names_[slot] = interned;
  ++nameCount_;
  return interned;
}

void TDOMArena::GrowNames() {
  const std::size_t slots = nameSlots_ ? nameSlots_ * 2 : 64;
  auto** names = static_cast<const std::string**>(::operator new(slots * sizeof(*names_)));
  std::memset(names, 0, slots * sizeof(*names_));
  for (std::size_t i = 0; i < nameSlots_; ++i) {
    if (!names_[i]) continue;
    std::size_t slot = HashName(*names_[i]) & (slots - 1);
    while (names[slot]) slot = (slot + 1) & (slots - 1);
    names[slot] = names_[i];
  }
  ::operator delete(names_, nameSlots_ * sizeof(*names_));
  names_ = names;
  nameSlots_ = slots;
}

}  // namespace tn
