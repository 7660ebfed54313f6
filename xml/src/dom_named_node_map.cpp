#include "runtime/strings.h"
#include "xml/dom.h"

namespace tn {

void TDOMNamedNodeMap::CheckIndex(std::int32_t index) const {
  if (index < 0 || index >= Length()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TDOMNode* TDOMNamedNodeMap::Item(std::int32_t index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

void TDOMNamedNodeMap::Append(TDOMNode* node) {
  if (items_.capacity() == 0) items_.reserve(InitialCapacity);
  items_.push_back(node);
}

void TDOMNamedNodeMap::Adopt(TDOMNode* node) {
  if (node->NodeType() == ATTRIBUTE_NODE) {
    auto* attr = static_cast<TDOMAttr*>(node);
    attr->ownerMap_ = this;
    attr->ownerElement_ = ownerElement_;
  }
}

void TDOMNamedNodeMap::Release(TDOMNode* node) {
  if (node->NodeType() == ATTRIBUTE_NODE) {
    auto* attr = static_cast<TDOMAttr*>(node);
    attr->ownerMap_ = nullptr;
    attr->ownerElement_ = nullptr;
  }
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

  for (TDOMNode*& entry : items_) {
    if (entry->NodeName() == node->NodeName()) {
      TDOMNode* replaced = entry;
      Release(replaced);
      entry = node;
      Adopt(node);
      return replaced;
    }
  }
  Append(node);
  Adopt(node);
  return nullptr;
}

TDOMNode* TDOMNamedNodeMap::SetItem(std::int32_t index, TDOMNode* node) {
  CheckIndex(index);
  if (!node) throw EDOMHierarchyRequest("NamedNodeMap.SetItem");
  TDOMNode*& entry = items_[static_cast<std::size_t>(index)];
  if (node == entry) return nullptr;
  TDOMNode* replaced = entry;
  Release(replaced);
  entry = node;
  Adopt(node);
  return replaced;
}

}  // namespace tn
