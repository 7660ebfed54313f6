#include "xml/dom.h"

namespace tn {

TDOMNode::TDOMNode(TDOMDocument* ownerDocument, std::int32_t nodeType, std::string nodeName)
    : nodeName_(std::move(nodeName)), nodeType_(nodeType), ownerDocument_(ownerDocument) {}

void TDOMNode::SetNodeValue(const std::string& value) {
  if (value_)
    *value_ = value;
  else if (!value.empty())
    value_ = std::make_unique<std::string>(value);
}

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
    if (child->nodeName_ == name) return child;
  return nullptr;
}

}  // namespace tn
