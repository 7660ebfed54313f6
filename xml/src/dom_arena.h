#pragma once
// The pages a document's nodes, texts and names live in. Small pieces come from pages
// carved front to back; a piece given back is wiped at once and kept for the next piece
// of its size; large pieces get a block of their own, wiped and freed when given back.
// Everything goes through ::operator new and ::operator delete, wiped just before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tn {

class TDOMArena {
 public:
  static constexpr std::size_t LargestPageSize = 64 * 1024;
  TDOMArena();
  ~TDOMArena();  // wipes and frees every page, block and name
  TDOMArena(const TDOMArena&) = delete;
  TDOMArena& operator=(const TDOMArena&) = delete;

  // Aligned to 8 bytes; `size` is rounded up to a multiple of 8 and must be given back
  // with the same value.
  void* Allocate(std::size_t size) {
    size = RoundUp(size == 0 ? 1 : size);
    // The common case inline: a fresh piece of the current page.
    if (size <= LargestSmall && !freeLists_[size / 8] && static_cast<std::size_t>(end_ - next_) >= size) {
      void* piece = next_;
      next_ += size;
      Unpoison(piece, size);
      return piece;
    }
    return AllocateSlow(size);
  }
  void Free(void* piece, std::size_t size);
  // Tables of pointers and numbers, never of text (entries, indexes): a large one is
  // mapped from the system, grows by moving its pages instead of copying its bytes, and
  // takes huge pages where it can, with far fewer faults. Free gives them back too.
  void* AllocateTable(std::size_t size);  // zero bytes
  // The table at a new size, its bytes kept (a new one when `piece` is none).
  void* ReallocateTable(void* piece, std::size_t oldSize, std::size_t newSize);
  // Gives the tail of a table past `least` bytes back where the system can drop its pages;
  // the caller has wiped whatever the tail held. The bytes the table keeps.
  std::size_t ShrinkTable(void* piece, std::size_t size, std::size_t least);
  static constexpr std::size_t RoundUp(std::size_t size) { return (size + 7) & ~std::size_t{7}; }

  // The document's one copy of a name; Find gives none for a name never interned.
  const std::string* Intern(std::string_view name);
  const std::string* Find(std::string_view name) const;
  // A copy of its own, for a document with so many names that sharing them costs more
  // than it saves (names are compared by their bytes, never by their address).
  const std::string* CopyName(std::string_view name);
  std::size_t NameCount() const { return nameCount_; }

  const std::string* TextName() const { return textName_; }
  const std::string* CommentName() const { return commentName_; }
  const std::string* CDATAName() const { return cdataName_; }

 private:
  struct Page;
  struct Block;
  static constexpr std::size_t LargestSmall = 512;
  static constexpr std::size_t SmallNameTable = 32 * 1024;

  void* AllocateSlow(std::size_t size);
  static void Unpoison(void* piece, std::size_t size);
  void* AllocatePage(std::size_t size);
  void* AllocateBlock(std::size_t size, bool mapped = false);
  static bool Mapped(std::size_t size);
  void FreeBlock(void* piece);
  struct NameSlot {
    std::size_t hash;
    const std::string* name;  // none: a free slot
  };
  std::size_t Slot(std::string_view name, std::size_t hash) const;
  void GrowNames();
  void* AllocateNames(std::size_t slots);
  void FreeNames();

  Page* pages_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  Block* blocks_ = nullptr;
  void* freeLists_[LargestSmall / 8 + 1] = {};

  // Open addressing; each name is a string placed in the pages.
  NameSlot* names_ = nullptr;
  std::size_t nameSlots_ = 0;
  std::size_t nameCount_ = 0;
  struct NameCopy;
  NameCopy* longCopies_ = nullptr;  // copies with a buffer of their own, to wipe
  const std::string* textName_ = nullptr;
  const std::string* commentName_ = nullptr;
  const std::string* cdataName_ = nullptr;
};

std::size_t HashDOMName(std::string_view name);

// The names of nodes made without a document; they last as long as the process.
const std::string* LooseDOMName(std::string_view name);

}  // namespace tn
