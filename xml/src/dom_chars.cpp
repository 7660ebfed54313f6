/*
 * Holds a text as a bare buffer with a size and a capacity, taken from a document's arena or,
 * without one, from the heap. Growing allocates the new buffer first, copies, then wipes and frees
 * the old one, so a failed allocation leaves the text as it was. The arena is not remembered:
 * every call on one text must pass the same one, or the buffer goes back to the wrong place.
 */
#include <cstring>
#include <limits>

#include "dom_arena.h"
#include "runtime/system.h"
#include "xml/dom.h"

namespace tn {
namespace {

// Without a document the text lives on the heap, wiped all the same.
char* AllocateChars(TDOMArena* arena, std::size_t capacity) {
  if (arena) return static_cast<char*>(arena->Allocate(capacity));
  return static_cast<char*>(::operator new(capacity));
}

// The capacity must be the one allocated, as the arena picks its free list by it: 64 bytes go to
// list 8.
void FreeChars(TDOMArena* arena, char* data, std::size_t capacity) {
  if (!data) return;
  if (arena) {
    arena->Free(data, capacity);  // wipes
    return;
  }
  WipeBeforeRelease(data, capacity);
  ::operator delete(data, capacity);
}

// Half the 32-bit range leaves Insert room to add half again and round up without overflow.
std::uint32_t CheckedSize(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
  return static_cast<std::uint32_t>(size);
}

}  // namespace

void TDOMChars::Assign(TDOMArena* arena, std::string_view text) {
  const std::uint32_t size = CheckedSize(text.size());
  if (size <= capacity_) {
    // The old text must not linger past the new one's end.
    if (size_ > size) WipeBeforeRelease(data_ + size, size_ - size);
    if (size) std::memmove(data_, text.data(), size);
    size_ = size;
    return;
  }
  const std::uint32_t capacity = static_cast<std::uint32_t>(TDOMArena::RoundUp(size));
  char* data = AllocateChars(arena, capacity);
  std::memcpy(data, text.data(), size);
  FreeChars(arena, data_, capacity_);
  data_ = data;
  size_ = size;
  capacity_ = capacity;
}

// The offset must not exceed the current size, or the unsigned tail length wraps.
void TDOMChars::Insert(TDOMArena* arena, std::size_t offset, std::string_view text) {
  if (text.empty()) return;
  const std::uint32_t size = CheckedSize(size_ + text.size());
  if (size <= capacity_) {
    // The tail moves first, before the new text covers its old place.
    std::memmove(data_ + offset + text.size(), data_ + offset, size_ - offset);
    std::memcpy(data_ + offset, text.data(), text.size());
    size_ = size;
    return;
  }
  // Room to grow, so that text built piece by piece is not copied for every piece.
  const std::uint32_t capacity = static_cast<std::uint32_t>(TDOMArena::RoundUp(size + size / 2));
  // Inserting 5 bytes into a full 8 gives size 13 and capacity 19 rounded up to 24.
  char* data = AllocateChars(arena, capacity);
  if (offset) std::memcpy(data, data_, offset);
  std::memcpy(data + offset, text.data(), text.size());
  if (size_ > offset) std::memcpy(data + offset + text.size(), data_ + offset, size_ - offset);
  FreeChars(arena, data_, capacity_);
  data_ = data;
  size_ = size;
  capacity_ = capacity;
}

// The returned bytes are not initialised; the caller fills them or cuts the rest off with
// Truncate.
char* TDOMChars::Overwrite(TDOMArena* arena, std::size_t size) {
  const std::uint32_t needed = CheckedSize(size);
  if (needed > capacity_) {
    const auto capacity = static_cast<std::uint32_t>(TDOMArena::RoundUp(needed));
    char* data = AllocateChars(arena, capacity);
    FreeChars(arena, data_, capacity_);
    data_ = data;
    capacity_ = capacity;
  } else if (size_) {
    WipeBeforeRelease(data_, size_);
  }
  size_ = needed;
  return data_;
}

void TDOMChars::Truncate(std::size_t size) {
  if (size >= size_) return;
  WipeBeforeRelease(data_ + size, size_ - size);
  size_ = static_cast<std::uint32_t>(size);
}

// The reset makes a second call harmless and lets the text be assigned again.
void TDOMChars::Release(TDOMArena* arena) {
  FreeChars(arena, data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

}  // namespace tn
