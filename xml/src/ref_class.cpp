/*
 * Ends a reference-counted object's life when its last reference is released, and offers a
 * filtered view of a node's children that walks the sibling links afresh on each call, so Count
 * and Item take linear time.
 */
#include "xml/dom.h"

namespace tn {

std::int32_t TRefClass::AddRef() { return ++refCount_; }

std::int32_t TRefClass::Release() {
  // Kept in a local, because refCount_ is gone once the object deletes itself.
  const std::int32_t count = --refCount_;
  if (count <= 0) delete this;
  return count;
}

TDOMNodeList::TDOMNodeList(TDOMNode* node, std::string filter)
    : node_(node), filter_(std::move(filter)), useFilter_(filter_ != "*") {}

bool TDOMNodeList::Passes(const TDOMNode* child) const { return !useFilter_ || child->NodeName() == filter_; }

std::int32_t TDOMNodeList::Count() const {
  std::int32_t count = 0;
  for (TDOMNode* child = node_->FirstChild(); child; child = child->NextSibling())
    if (Passes(child)) ++count;
  return count;
}

TDOMNode* TDOMNodeList::Item(std::int32_t index) const {
  if (index < 0) return nullptr;
  for (TDOMNode* child = node_->FirstChild(); child; child = child->NextSibling())
    if (Passes(child) && index-- == 0) return child;
  return nullptr;
}

}  // namespace tn
