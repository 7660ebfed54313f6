#pragma once
// How the library's own code makes nodes in a document's pages and links them without
// the checks that its own trees cannot fail.
#include <utility>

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
  // Whether a node that was made with new lives in these pages.
  static bool InPages(const TDOMNode* node, const TDOMArena* arena);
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
