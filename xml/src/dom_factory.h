#pragma once
// How the library's own code makes nodes in a document's pages and links them without
// the checks that its own trees cannot fail.
#include <utility>

#include "attribute_slots.h"
#include "dom_arena.h"
#include "xml/dom.h"

namespace tn {

class TDOMNodeFactory {
 public:
  // A node in the document's pages; deleting it wipes it and keeps the piece for reuse.
  template <class Node, class... Args>
  static Node* Make(TDOMDocument* document, Args&&... args) {
    if (!document || !document->arena_) return new Node(document, std::forward<Args>(args)...);
    return new (*document->arena_) Node(document, std::forward<Args>(args)...);
  }

  static TDOMArena* ArenaOf(const TDOMNode* node) { return node->Arena(); }

  // Elements and attributes under a name already interned in the document.
  static TDOMElement* MakeElement(TDOMDocument* document, const std::string* name) {
    return new (*document->arena_) TDOMElement(document, name);
  }
  static TDOMAttr* MakeAttr(TDOMDocument* document, const std::string* name) {
    return new (*document->arena_) TDOMAttr(document, name);
  }

  // The value of an attribute that keeps its one text child in itself, or false.
  static bool InlineText(const TDOMAttr& attr, std::string_view& text) {
    if (!attr.inlineText_) return false;
    text = attr.value_.View();
    return true;
  }
  // A new attribute's value as its one text child; it must have no children yet.
  static void SetInlineText(TDOMAttr& attr, std::string_view text) {
    attr.value_.Assign(attr.Arena(), text);
    attr.inlineText_ = true;
  }
  // The same, written in place: room for `size` bytes, then TruncateInlineText.
  static char* OverwriteInlineText(TDOMAttr& attr, std::size_t size) {
    attr.inlineText_ = true;
    return attr.value_.Overwrite(attr.Arena(), size);
  }
  static void TruncateInlineText(TDOMAttr& attr, std::size_t size) { attr.value_.Truncate(size); }
  // The first child as it is linked, without making an attribute's text child.
  static TDOMNode* LinkedFirstChild(const TDOMNode* node) {
    switch (node->NodeType()) {
      case ELEMENT_NODE:
      case ATTRIBUTE_NODE:
      case ENTITY_NODE:
      case ENTITY_REFERENCE_NODE:
      case DOCUMENT_NODE: return static_cast<const TDOMParentNode*>(node)->firstChild_;
      default: return nullptr;
    }
  }
  // An attribute of an element as the writer needs it: its node, or its name and text.
  struct AttributeView {
    const TDOMNode* node;
    const std::string* name;
    std::string_view text;
  };
  static AttributeView ViewAttribute(const TDOMNamedNodeMap& map, std::uint32_t index) {
    const TDOMAttributeSlots::Entry& entry = TDOMAttributeSlots(map).At(index);
    if (entry.node) return {entry.node, nullptr, {}};
    return {nullptr, &TDOMAttributeSlots::NameOf(entry), entry.value.View()};
  }
  // The reader's attribute of one text (none when empty), in the place of an earlier one
  // of its name: the text to fill in.
  static TDOMChars& PutAttributeText(TDOMElement* element, const std::string* name, bool hasText) {
    return TDOMAttributeSlots(element->attributes_)
        .PutText(name, TDOMAttributeSlots::ViaMap | (hasText ? TDOMAttributeSlots::HasText : 0))
        .value;
  }

  // Past a handful of attributes the reader appends them unlooked-for and settles
  // repeated names once the start tag is read.
  static bool AppendsAttributesUnchecked(const TDOMElement* element) {
    return TDOMAttributeSlots(element->attributes_).AppendsUnchecked();
  }
  static TDOMChars& AppendAttributeText(TDOMElement* element, const std::string* name, bool hasText) {
    TDOMAttributeSlots::Entry& entry = TDOMAttributeSlots(element->attributes_).AppendEntry();
    entry.name = reinterpret_cast<std::uintptr_t>(name) | TDOMAttributeSlots::ViaMap |
                 (hasText ? TDOMAttributeSlots::HasText : 0);
    return entry.value;
  }
  // As SetNamedItem would take a new attribute of the element's document.
  static void AppendAttribute(TDOMElement* element, TDOMAttr* attr) {
    TDOMAttributeSlots slots(element->attributes_);
    slots.AppendEntry().node = attr;
    slots.Adopt(attr);
  }
  static void ResolveRepeatedAttributes(TDOMElement* element) {
    TDOMAttributeSlots(element->attributes_).ResolveRepeats();
  }

  // Whether a node that was made with new lives in these pages.
  static bool InPages(const TDOMNode* node, const TDOMArena* arena);
  // A node is about to be owned by a node or map of this document.
  static void NoteOwned(TDOMDocument* document, const TDOMNode* node) {
    if (document && !document->heapNodes_ && !InPages(node, document->arena_.get()))
      document->heapNodes_ = true;
  }
  static TDOMArena* DocumentArena(const TDOMDocument* document) {
    return document ? document->arena_.get() : nullptr;
  }

  // The child is new and unlinked, the parent a node of the same document.
  static void Link(TDOMNode* parent, TDOMNode* child) {
    auto* list = static_cast<TDOMParentNode*>(parent);
    child->previousSibling_ = list->lastChild_;
    if (list->lastChild_)
      list->lastChild_->nextSibling_ = child;
    else
      list->firstChild_ = child;
    list->lastChild_ = child;
    child->parentNode_ = parent;
  }
};

}  // namespace tn
