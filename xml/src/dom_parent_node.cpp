#include <memory>

#include "dom_factory.h"
#include "xml/dom.h"

namespace tn {

TDOMParentNode::~TDOMParentNode() { DestroyChildren(); }

void TDOMParentNode::DestroyChildren() {
  TDOMNode* child = firstChild_;
  firstChild_ = lastChild_ = nullptr;
  while (child) {
    TDOMNode* next = child->nextSibling_;
    delete child;
    child = next;
  }
}

void TDOMParentNode::Unlink(TDOMNode* child) {
  if (child->previousSibling_)
    child->previousSibling_->nextSibling_ = child->nextSibling_;
  else
    firstChild_ = child->nextSibling_;
  if (child->nextSibling_)
    child->nextSibling_->previousSibling_ = child->previousSibling_;
  else
    lastChild_ = child->previousSibling_;
  child->parentNode_ = child->previousSibling_ = child->nextSibling_ = nullptr;
}

// Checks shared by AppendChild and InsertBefore beyond the ones the two order themselves.
// A node that something else owns without being its parent (an attribute held by an
// element's map, the document's document type) would be destroyed twice if it were also
// linked into the tree, so such a node is refused.
void TDOMParentNode::CheckInsertable(TDOMNode* newChild, const char* situation) const {
  if (newChild->nodeType_ == ATTRIBUTE_NODE && static_cast<const TDOMAttr*>(newChild)->ownerElement_)
    throw EDOMInUseAttribute(situation);
  if (newChild->nodeType_ == DOCUMENT_TYPE_NODE && ownerDocument_ && newChild == ownerDocument_->DocType())
    throw EDOMHierarchyRequest(situation);
}

TDOMNode* TDOMParentNode::AppendChild(TDOMNode* newChild) {
  if (!newChild) throw EDOMHierarchyRequest("ParentNode.AppendChild");
  if (newChild->ownerDocument_ != ownerDocument_) throw EDOMWrongDocument("ParentNode.AppendChild");
  for (const TDOMNode* node = this; node; node = node->parentNode_)
    if (node == newChild) throw EDOMHierarchyRequest("ParentNode.AppendChild (cycle in tree)");
  if (newChild->nodeType_ == DOCUMENT_FRAGMENT_NODE)
    throw EDOMNotSupported("ParentNode.AppendChild for DocumentFragments");
  CheckInsertable(newChild, "ParentNode.AppendChild");
  TDOMNodeFactory::NoteOwned(ownerDocument_, newChild);

  // A child of this node moves to the end; a child of another node leaves that one
  // first, so that no two lists ever hold the same node.
  if (newChild->parentNode_) static_cast<TDOMParentNode*>(newChild->parentNode_)->Unlink(newChild);
  newChild->previousSibling_ = lastChild_;
  if (lastChild_)
    lastChild_->nextSibling_ = newChild;
  else
    firstChild_ = newChild;
  lastChild_ = newChild;
  newChild->parentNode_ = this;
  return newChild;
}

TDOMNode* TDOMParentNode::InsertBefore(TDOMNode* newChild, TDOMNode* refChild) {
  if (!refChild) return AppendChild(newChild);
  if (!newChild) throw EDOMHierarchyRequest("ParentNode.InsertBefore");
  if (newChild->ownerDocument_ != ownerDocument_) throw EDOMWrongDocument("ParentNode.InsertBefore");
  if (refChild->parentNode_ != this) throw EDOMHierarchyRequest("ParentNode.InsertBefore");
  if (newChild->nodeType_ == DOCUMENT_FRAGMENT_NODE)
    throw EDOMNotSupported("ParentNode.InsertBefore for DocumentFragment");
  // Inserting an ancestor below itself would make a loop that no walk or destructor
  // survives.
  for (const TDOMNode* node = this; node; node = node->parentNode_)
    if (node == newChild) throw EDOMHierarchyRequest("ParentNode.InsertBefore (cycle in tree)");
  CheckInsertable(newChild, "ParentNode.InsertBefore");
  if (newChild == refChild) return newChild;
  TDOMNodeFactory::NoteOwned(ownerDocument_, newChild);

  if (newChild->parentNode_) static_cast<TDOMParentNode*>(newChild->parentNode_)->Unlink(newChild);
  newChild->nextSibling_ = refChild;
  newChild->previousSibling_ = refChild->previousSibling_;
  if (refChild->previousSibling_)
    refChild->previousSibling_->nextSibling_ = newChild;
  else
    firstChild_ = newChild;
  refChild->previousSibling_ = newChild;
  newChild->parentNode_ = this;
  return newChild;
}

void TDOMParentNode::RemoveChild(TDOMNode* oldChild) {
  if (!oldChild || oldChild->parentNode_ != this) throw EDOMHierarchyRequest("ParentNode.RemoveChild");
  Unlink(oldChild);
  delete oldChild;
}

TDOMNode* TDOMParentNode::ReplaceChild(TDOMNode* newChild, TDOMNode* oldChild) {
  // Replacing a child by itself changes nothing; it must not destroy it.
  if (newChild == oldChild && oldChild && oldChild->parentNode_ == this) return newChild;
  InsertBefore(newChild, oldChild);
  if (oldChild) RemoveChild(oldChild);
  return newChild;
}

}  // namespace tn
