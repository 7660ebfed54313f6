#pragma once
// How an element's attribute map keeps its entries. An attribute read or set with one
// text stays its interned name and that text until its node is asked for; the node made
// then is the one every later call gives. Up to a handful of entries a name is found by
// a scan; beyond, through a hash index, so that an element with very many attributes
// still reads in linear time.
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/dom.h"

namespace tn {

struct TDOMNamedNodeMap::Entry {
  TDOMNode* node;       // none until made
  std::uintptr_t name;  // without a node: its name (a std::string*) and the flags below
  TDOMChars value;      // without a node: its one text, when HasText is set
};

// A view of one map for the library's own code; the map and its element own the entries.
class TDOMAttributeSlots {
 public:
  using Entry = TDOMNamedNodeMap::Entry;
  static constexpr std::uintptr_t Specified = 1, HasText = 2, ViaMap = 4, Flags = 7;

  explicit TDOMAttributeSlots(TDOMNamedNodeMap& map) : map_(map) {}
  // A map is never a const object (an element's is mutable): its index and the nodes
  // made on request change while it is read.
  explicit TDOMAttributeSlots(const TDOMNamedNodeMap& map) : map_(const_cast<TDOMNamedNodeMap&>(map)) {}

  static const std::string& NameOf(const Entry& entry) {
    return entry.node ? entry.node->NodeName() : *reinterpret_cast<const std::string*>(entry.name & ~Flags);
  }
  std::uint32_t Length() const { return map_.length_; }
  Entry& At(std::uint32_t index) const { return map_.items_[index]; }
  // The attribute node of an entry, made now if it was kept as name and text.
  TDOMNode* NodeAt(std::uint32_t index) const;
  // The position of the first entry with this name, or -1.
  std::int64_t Find(std::string_view name) const;

  // A new entry at the end, with no node and no name yet.
  Entry& AppendEntry();
  void Append(TDOMNode* node);
  // The entry of that name, or a new one at the end (with no node and no name yet).
  Entry& Place(std::string_view name, bool& existed);
  // An entry without a node holding the value, in the place of an earlier one of the
  // name (whose node, if it had one, is destroyed).
  Entry& PutText(const std::string* name, std::uintptr_t flags);
  // The reader's way with an element of very many attributes: the entries go to the end
  // unlooked-for, then ResolveRepeats applies the rule of repeated names (the first
  // place, the last value) to all of them at once, in passes that keep to the cache.
  bool AppendsUnchecked() const { return map_.length_ >= ScanLimit && !map_.index_; }
  void ResolveRepeats();
  // Every entry's node or text goes; the map is left empty.
  void DestroyEntries();
  // The tables themselves, once the entries are gone.
  void FreeTables();

  // An attribute joining or leaving the map.
  void Adopt(TDOMNode* node);
  static void Release(TDOMNode* node);
  // After a place took a node of another name.
  void DropIndex() const;

 private:
  // Room for a key ring record's attributes at the first insertion.
  static constexpr std::uint32_t InitialCapacity = 12;
  static constexpr std::uint32_t ScanLimit = 16;

  void Destroy(Entry& entry) const;
  // Builds the index in order of slots; false, with the index dropped, when it found
  // repeated names, folded them into their first place and left removed entries behind.
  bool IndexInSlotOrder();
  // A table of numbers, not zeroed, and its return.
  void* TakeMemory(std::size_t bytes) const;
  void GiveMemory(void* memory, std::size_t bytes) const;
  void BuildIndex() const;
  void AllocateIndex(std::uint32_t size) const;
  void GrowIndex() const;
  std::uint32_t Slot(std::uint64_t tag) const;
  // The slot holding the name, or the free one where it would go.
  std::uint32_t Probe(std::string_view name, std::uint64_t tag) const;
  void IndexInsert(std::uint32_t position) const;
  TDOMArena* Arena() const;

  TDOMNamedNodeMap& map_;
};

}  // namespace tn
