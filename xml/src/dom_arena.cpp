#include "dom_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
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

// Full-size pages given back by one document, wiped, wait here for the next one: handing
// them to the heap and getting fresh ones from the system again costs more than the
// whole parse. Only so many wait; the rest go back to the heap.
class TSparePages {
 public:
  static constexpr std::size_t Most = 512;  // 32 MB of 64 KB pages

  void* Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!head_) return nullptr;
    void* page = head_;
    std::memcpy(&head_, page, sizeof(void*));
    --count_;
    return page;
  }
  // The page is wiped already; false when it must go back to the heap.
  bool Keep(void* page) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ >= Most) return false;
    std::memcpy(page, &head_, sizeof(void*));
    head_ = page;
    ++count_;
    return true;
  }
  void Release(std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (head_) {
      void* page = head_;
      std::memcpy(&head_, page, sizeof(void*));
      WipeBeforeRelease(page, sizeof(void*));
      ::operator delete(page, size);
    }
    count_ = 0;
  }

 private:
  std::mutex mutex_;
  void* head_ = nullptr;
  std::size_t count_ = 0;
};

TSparePages& SparePages() {
  static TSparePages* const pages = new TSparePages();  // outlives every document
  return *pages;
}

// Tables this large are mapped from the system.
constexpr std::size_t MapLeast = std::size_t{1} << 20;
constexpr std::size_t HugePage = std::size_t{2} << 20;
constexpr std::size_t MappedFlag = 1;  // in a block's size, a multiple of 8

std::size_t MappedSize(std::size_t total) { return (total + 4095) & ~std::size_t{4095}; }

void AdviseHuge(void* memory, std::size_t size) {
  if (size >= HugePage) ::madvise(memory, size, MADV_HUGEPAGE);
}

// Whether the string keeps its bytes inside itself, in the pages.
bool IsShort(const std::string& text) {
  const char* inside = reinterpret_cast<const char*>(&text);
  return std::less_equal<const char*>()(inside, text.data()) &&
         std::less<const char*>()(text.data(), inside + sizeof(std::string));
}

void DestroyName(std::string* name) {
  if (IsShort(*name)) return;  // wiped with its page
  WipeBeforeRelease(name->data(), name->capacity());
  name->~basic_string();
}

std::size_t HashName(std::string_view name) { return HashDOMName(name); }

}  // namespace

namespace {

std::uint64_t Load(const char* p, std::size_t n) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, n);
  return word;
}

// Both ends of the result are used (slots by low bits and by high ones).
std::uint64_t Mix(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 33);
}

}  // namespace

// Eight bytes at a time: names are short, and every attribute's name is hashed.
std::size_t HashDOMName(std::string_view name) {
  const char* p = name.data();
  std::size_t n = name.size();
  std::uint64_t hash = 0x9E3779B97F4A7C15ull * (n + 1);
  for (; n > 8; n -= 8, p += 8) hash = (hash ^ Mix(Load(p, 8))) * 0x100000001B3ull;
  // The last one to eight bytes as one word (overlapping reads cover every byte).
  std::uint64_t last;
  if (n >= 4)
    last = Load(p, 4) | (Load(p + n - 4, 4) << 32);
  else if (n > 0)
    last = static_cast<unsigned char>(p[0]) | (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
           (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
  else
    last = 0;
  return static_cast<std::size_t>(Mix(hash ^ last));
}

struct TDOMArena::NameCopy {
  NameCopy* next;
  std::string text;
};

const std::string* TDOMArena::CopyName(std::string_view name) {
  void* place = Allocate(sizeof(NameCopy));
  NameCopy* copy;
  try {
    copy = new (place) NameCopy{nullptr, std::string(name)};
  } catch (...) {
    Free(place, sizeof(NameCopy));
    throw;
  }
  if (!IsShort(copy->text)) {
    copy->next = longCopies_;
    longCopies_ = copy;
  }
  return &copy->text;
}

void ReleaseSpareDOMPages() { SparePages().Release(TDOMArena::LargestPageSize); }

TDOMArena::TDOMArena() {
  textName_ = Intern("#text");
  commentName_ = Intern("#comment");
  cdataName_ = Intern("#cdata-section");
}

TDOMArena::~TDOMArena() {
  // A long name has a buffer of its own; the string itself is in a page.
  for (std::size_t i = 0; i < nameSlots_; ++i)
    if (names_[i].name) DestroyName(const_cast<std::string*>(names_[i].name));
  for (NameCopy* copy = longCopies_; copy;) {
    NameCopy* next = copy->next;
    DestroyName(&copy->text);
    copy = next;
  }
  FreeNames();
  for (Page* page = pages_; page;) {
    Page* next = page->next;
    const std::size_t size = page->size;
    TN_UNPOISON(page, size);
    // The page being filled is used only up to next_.
    WipeBeforeRelease(
        page, page == pages_ ? static_cast<std::size_t>(next_ - reinterpret_cast<char*>(page)) : size);
    if (!SparePages().Keep(page)) ::operator delete(page, size);
    page = next;
  }
  while (blocks_) FreeBlock(blocks_ + 1);
}

void TDOMArena::Unpoison(void* piece, std::size_t size) { TN_UNPOISON(piece, size); }

void* TDOMArena::AllocateSlow(std::size_t size) {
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
  // Pages are all of one size, so that a released document's pages serve the next.
  const std::size_t pageSize = LargestPageSize;
  void* spare = SparePages().Take();
  auto* page = static_cast<Page*>(spare ? spare : ::operator new(pageSize));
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

void* TDOMArena::AllocateBlock(std::size_t size, bool mapped) {
  std::size_t total = RoundUp(sizeof(Block)) + size;
  Block* block;
  if (mapped) {
    total = MappedSize(total);
    void* memory = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    AdviseHuge(memory, total);
    block = static_cast<Block*>(memory);
    block->size = total | MappedFlag;
  } else {
    block = static_cast<Block*>(::operator new(total));
    block->size = total;
  }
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
  const std::size_t total = block->size & ~MappedFlag;
  const bool mapped = (block->size & MappedFlag) != 0;
  WipeBeforeRelease(block, total);
  if (mapped)
    ::munmap(block, total);
  else
    ::operator delete(block, total);
}

void TDOMArena::Free(void* piece, std::size_t size) {
  if (!piece) return;
  size = RoundUp(size == 0 ? 1 : size);
  if (size > LargestSmall) {
    FreeBlock(piece);
    return;
  }
  WipeBeforeRelease(piece, size);
  void*& freeList = freeLists_[size / 8];
  std::memcpy(piece, &freeList, sizeof(void*));
  freeList = piece;
  TN_POISON(piece, size);
}

bool TDOMArena::Mapped(std::size_t size) { return RoundUp(sizeof(Block)) + RoundUp(size) >= MapLeast; }

void* TDOMArena::AllocateTable(std::size_t size) {
  size = RoundUp(size == 0 ? 1 : size);
  if (Mapped(size)) return AllocateBlock(size, true);  // zero from the system
  void* table = Allocate(size);
  std::memset(table, 0, size);
  return table;
}

void* TDOMArena::ReallocateTable(void* piece, std::size_t oldSize, std::size_t newSize) {
  oldSize = RoundUp(oldSize == 0 ? 1 : oldSize);
  newSize = RoundUp(newSize == 0 ? 1 : newSize);
  if (piece && oldSize > LargestSmall && newSize > oldSize) {
    auto* block = static_cast<Block*>(piece) - 1;
    if (block->size & MappedFlag) {
      const std::size_t total = MappedSize(RoundUp(sizeof(Block)) + newSize);
      // The pages move as they are: no copy stays behind at the old place.
      void* memory = ::mremap(block, block->size & ~MappedFlag, total, MREMAP_MAYMOVE);
      if (memory == MAP_FAILED) throw std::bad_alloc();
      AdviseHuge(memory, total);
      block = static_cast<Block*>(memory);
      block->size = total | MappedFlag;
      if (block->previous)
        block->previous->next = block;
      else
        blocks_ = block;
      if (block->next) block->next->previous = block;
      return block + 1;
    }
  }
  void* fresh = Mapped(newSize) ? AllocateBlock(newSize, true) : Allocate(newSize);
  if (piece) {
    std::memcpy(fresh, piece, std::min(oldSize, newSize));
    Free(piece, oldSize);
  }
  return fresh;
}

std::size_t TDOMArena::ShrinkTable(void* piece, std::size_t size, std::size_t least) {
  size = RoundUp(size == 0 ? 1 : size);
  if (size <= LargestSmall) return size;
  auto* block = static_cast<Block*>(piece) - 1;
  const std::size_t header = RoundUp(sizeof(Block));
  std::size_t total = block->size & ~MappedFlag;
  const std::size_t wanted = MappedSize(header + RoundUp(least));
  if ((block->size & MappedFlag) && wanted < total) {
    // In place: the pages past the end are dropped, never wiped, so never touched.
    if (::mremap(block, total, wanted, 0) != MAP_FAILED) {
      total = wanted;
      block->size = total | MappedFlag;
    }
  }
  return total - header;
}

std::size_t TDOMArena::Slot(std::string_view name, std::size_t hash) const {
  const std::size_t mask = nameSlots_ - 1;
  std::size_t slot = hash & mask;
  while (names_[slot].name && (names_[slot].hash != hash || *names_[slot].name != name))
    slot = (slot + 1) & mask;
  return slot;
}

const std::string* TDOMArena::Find(std::string_view name) const {
  if (nameSlots_ == 0) return nullptr;
  return names_[Slot(name, HashName(name))].name;
}

const std::string* TDOMArena::Intern(std::string_view name) {
  if ((nameCount_ + 1) * 2 > nameSlots_) GrowNames();
  const std::size_t hash = HashName(name);
  const std::size_t slot = Slot(name, hash);
  if (names_[slot].name) return names_[slot].name;
  void* place = Allocate(sizeof(std::string));
  const std::string* interned;
  try {
    interned = new (place) std::string(name);
  } catch (...) {
    Free(place, sizeof(std::string));
    throw;
  }
  names_[slot] = {hash, interned};
  ++nameCount_;
  return interned;
}

// A small table lives in the pages, as everything else of a common document does; only
// a document with very many names has its table on the heap.
void* TDOMArena::AllocateNames(std::size_t slots) {
  const std::size_t bytes = slots * sizeof(NameSlot);
  if (bytes > SmallNameTable) return ::operator new(bytes);
  if (static_cast<std::size_t>(end_ - next_) < bytes) return AllocatePage(bytes);
  void* table = next_;
  next_ += bytes;
  TN_UNPOISON(table, bytes);
  return table;
}

// A table in the pages stays there until they go.
void TDOMArena::FreeNames() {
  const std::size_t bytes = nameSlots_ * sizeof(NameSlot);
  if (names_ && bytes > SmallNameTable) ::operator delete(names_, bytes);
}

void TDOMArena::GrowNames() {
  const std::size_t slots = nameSlots_ ? nameSlots_ * 2 : 64;
  auto* names = static_cast<NameSlot*>(AllocateNames(slots));
  std::memset(static_cast<void*>(names), 0, slots * sizeof(NameSlot));
  for (std::size_t i = 0; i < nameSlots_; ++i) {
    if (!names_[i].name) continue;
    std::size_t slot = names_[i].hash & (slots - 1);
    while (names[slot].name) slot = (slot + 1) & (slots - 1);
    names[slot] = names_[i];
  }
  FreeNames();
  names_ = names;
  nameSlots_ = slots;
}

}  // namespace tn
