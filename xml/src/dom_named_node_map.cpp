#include "attribute_slots.h"
#include "dom_factory.h"
#include "runtime/strings.h"
#include "xml/dom.h"

namespace tn {

// The element destroys the entries first; a map without an element has only nodes.
TDOMNamedNodeMap::~TDOMNamedNodeMap() { TDOMAttributeSlots(*this).FreeTables(); }

void TDOMNamedNodeMap::CheckIndex(std::int32_t index) const {
  if (index < 0 || index >= Length()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TDOMNode* TDOMNamedNodeMap::Item(std::int32_t index) const {
  CheckIndex(index);
  return TDOMAttributeSlots(*this).NodeAt(static_cast<std::uint32_t>(index));
}

TDOMNode* TDOMNamedNodeMap::SetNamedItem(TDOMNode* node) {
  if (!node) throw EDOMHierarchyRequest("NamedNodeMap.SetNamedItem");
  if (node->OwnerDocument() != ownerDocument_) throw EDOMWrongDocument("NamedNodeMap.SetNamedItem");
  if (node->NodeType() == ATTRIBUTE_NODE) {
    const auto* attr = static_cast<const TDOMAttr*>(node);
    // An attribute that an element holds through SetAttribute has no map of record
    // but is owned all the same.
    if (attr->ownerMap_ || attr->ownerElement_) throw EDOMInUseAttribute("NamedNodeMap.SetNamedItem");
  }
  // A node in a tree belongs to its parent.
  if (node->ParentNode()) throw EDOMHierarchyRequest("NamedNodeMap.SetNamedItem");

  TDOMAttributeSlots slots(*this);
  bool existed = false;
  Entry& entry = slots.Place(node->NodeName(), existed);
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  if (!existed) {
    entry.node = node;
    slots.Adopt(node);
    return nullptr;
  }
  TDOMNode* replaced = slots.NodeAt(static_cast<std::uint32_t>(&entry - items_));
  TDOMAttributeSlots::Release(replaced);
  entry.node = node;  // same name: the index stays right
  slots.Adopt(node);
  return replaced;
}

TDOMNode* TDOMNamedNodeMap::SetItem(std::int32_t index, TDOMNode* node) {
  CheckIndex(index);
  if (!node) throw EDOMHierarchyRequest("NamedNodeMap.SetItem");
  // A node of another document would outlive its own pages here.
  if (node->OwnerDocument() != ownerDocument_) throw EDOMWrongDocument("NamedNodeMap.SetItem");
  TDOMAttributeSlots slots(*this);
  TDOMNode* replaced = slots.NodeAt(static_cast<std::uint32_t>(index));
  if (node == replaced) return nullptr;
  TDOMNodeFactory::NoteOwned(ownerDocument_, node);
  TDOMAttributeSlots::Release(replaced);
  items_[index].node = node;
  slots.Adopt(node);
  slots.DropIndex();  // the name at this place may have changed
  return replaced;
}

}  // namespace tn
