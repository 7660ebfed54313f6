/*
 * Gives DOM nodes their memory, names and default behaviour. A word in front of the node records
 * the document pages it came from, or null for the heap, so that delete can return it to the right
 * place. Names are held as pointers to interned strings, and node text is kept through the
 * document's arena when there is one. Child operations and cloning throw here, so a kind that
 * supports them has to override them.
 */
#include <new>

#include "dom_arena.h"
#include "dom_factory.h"
#include "runtime/system.h"
#include "xml/dom.h"

namespace tn {
namespace {

// The word before a node: its document's pages, or none for the heap.
constexpr std::size_t TagSize = 8;

TDOMArena*& TagOf(void* node) { return *reinterpret_cast<TDOMArena**>(static_cast<char*>(node) - TagSize); }

}  // namespace

// A null arena matches the nodes that came from the heap.
bool TDOMNodeFactory::InPages(const TDOMNode* node, const TDOMArena* arena) {
  return TagOf(const_cast<TDOMNode*>(node)) == arena;
}

// The table is never destroyed, so these names stay valid even for nodes deleted during static
// destruction.
const std::string* LooseDOMName(std::string_view name) {
  static TDOMArena* const names = new TDOMArena();
  return names->Intern(name);
}

// With a 64-byte node, 72 bytes are taken: the tag fills the first 8 and the node starts at offset
// 8.
void* TDOMNode::operator new(std::size_t size) {
  char* memory = static_cast<char*>(::operator new(size + TagSize));
  TagOf(memory + TagSize) = nullptr;
  return memory + TagSize;
}

void* TDOMNode::operator new(std::size_t size, TDOMArena& arena) {
  char* memory = static_cast<char*>(arena.Allocate(size + TagSize));
  TagOf(memory + TagSize) = &arena;
  return memory + TagSize;
}

void TDOMNode::operator delete(void* node, std::size_t size) {
  if (!node) return;
  char* memory = static_cast<char*>(node) - TagSize;
  // The tag is read before anything is wiped, because the wipe covers it too.
  if (TDOMArena* arena = TagOf(node)) {
    arena->Free(memory, size + TagSize);  // wipes
    return;
  }
  WipeBeforeRelease(memory, size + TagSize);
  ::operator delete(memory, size + TagSize);
}

// Only when a constructor throws, before any text was kept: the piece waits for the
// pages to go.
void TDOMNode::operator delete(void*, TDOMArena&) {}

TDOMNode::TDOMNode(TDOMDocument* ownerDocument, std::int32_t nodeType, std::string_view nodeName)
    : nodeName_(ownerDocument && ownerDocument->arena_ ? ownerDocument->arena_->Intern(nodeName)
                                                       : LooseDOMName(nodeName)),
      nodeType_(nodeType),
      ownerDocument_(ownerDocument) {}

// The pointer is stored as it is, so the string must already be interned somewhere that outlives
// the node.
TDOMNode::TDOMNode(TDOMDocument* ownerDocument, std::int32_t nodeType, const std::string* nodeName)
    : nodeName_(nodeName), nodeType_(nodeType), ownerDocument_(ownerDocument) {}

// Arena() reads the owner document, so a node that holds text must be destroyed while its document
// still exists.
TDOMNode::~TDOMNode() {
  if (value_.Holds()) value_.Release(Arena());
}

TDOMArena* TDOMNode::Arena() const { return ownerDocument_ ? ownerDocument_->arena_.get() : nullptr; }

void TDOMNode::SetNodeValue(const std::string& value) { value_.Assign(Arena(), value); }

TDOMNodeList* TDOMNode::ChildNodes() { return new TDOMNodeList(this, "*"); }

// Node kinds without children refuse every child operation.
TDOMNode* TDOMNode::InsertBefore(TDOMNode*, TDOMNode*) { throw EDOMHierarchyRequest("Node.InsertBefore"); }

TDOMNode* TDOMNode::ReplaceChild(TDOMNode*, TDOMNode*) { throw EDOMHierarchyRequest("Node.ReplaceChild"); }

void TDOMNode::RemoveChild(TDOMNode*) { throw EDOMHierarchyRequest("Node.RemoveChild"); }

TDOMNode* TDOMNode::AppendChild(TDOMNode*) { throw EDOMHierarchyRequest("Node.AppendChild"); }

TDOMNode* TDOMNode::CloneNode(bool deep) { return CloneNode(deep, ownerDocument_); }

TDOMNode* TDOMNode::CloneNode(bool, TDOMDocument*) {
  throw EDOMNotSupported(std::string("CloneNode not implemented for ") + ClassName());
}

TDOMNode* TDOMNode::FindChildNamed(std::string_view name) const {
  for (TDOMNode* child = FirstChild(); child; child = child->NextSibling())
    if (*child->nodeName_ == name) return child;
  return nullptr;
}

}  // namespace tn
