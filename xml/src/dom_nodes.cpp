#include <memory>

#include "xml/dom.h"

namespace tn {

void TDOMCharacterData::InsertData(std::int32_t offset, std::string_view text) {
  if (offset < 0 || offset > Length()) throw EDOMIndexSize("CharacterData.InsertData");
  data_.insert(static_cast<std::size_t>(offset), text);
}

TDOMAttr::TDOMAttr(TDOMDocument* ownerDocument, std::string name)
    : TDOMParentNode(ownerDocument, ATTRIBUTE_NODE, std::move(name)) {}

std::string TDOMAttr::NodeValue() const {
  std::string value;
  for (const TDOMNode* child = firstChild_; child; child = child->NextSibling()) {
    if (child->NodeType() == ENTITY_REFERENCE_NODE) {
      value += '&';
      value += child->NodeName();
      value += ';';
    } else {
      value += child->NodeValue();
    }
  }
  return value;
}

void TDOMAttr::SetNodeValue(const std::string& value) {
  specified_ = true;
  auto text = std::make_unique<TDOMText>(ownerDocument_, value);
  if (firstChild_)
    ReplaceChild(text.get(), firstChild_);
  else
    AppendChild(text.get());
  text.release();
}

TDOMNode* TDOMAttr::CloneNode(bool deep, TDOMDocument* ownerDocument) {
  auto copy = std::make_unique<TDOMAttr>(ownerDocument, nodeName_);
  copy->specified_ = specified_;
  if (deep) {
    for (TDOMNode* child = firstChild_; child; child = child->NextSibling()) {
      std::unique_ptr<TDOMNode> childCopy(child->CloneNode(true, ownerDocument));
      copy->AppendChild(childCopy.get());
      childCopy.release();
    }
  }
  return copy.release();
}

TDOMElement::TDOMElement(TDOMDocument* ownerDocument, std::string tagName)
    : TDOMParentNode(ownerDocument, ELEMENT_NODE, std::move(tagName)), attributes_(ownerDocument, this) {}

TDOMElement::~TDOMElement() {
  for (TDOMNode* attr : attributes_.items_) delete attr;
  attributes_.items_.clear();
  DestroyChildren();
}

std::string TDOMElement::GetAttribute(std::string_view name) const {
  for (const TDOMNode* attr : attributes_.items_)
    if (attr->NodeName() == name) return attr->NodeValue();
  return {};
}

void TDOMElement::SetAttribute(std::string_view name, const std::string& value) {
  for (TDOMNode* attr : attributes_.items_) {
    if (attr->NodeName() == name) {
      attr->SetNodeValue(value);
      return;
    }
  }
  auto attr = std::make_unique<TDOMAttr>(ownerDocument_, std::string(name));
  attr->SetNodeValue(value);
  attr->ownerElement_ = this;
  attributes_.Append(attr.get());
  attr.release();
}

TDOMNode* TDOMElement::CloneNode(bool deep, TDOMDocument* ownerDocument) {
  auto copy = std::make_unique<TDOMElement>(ownerDocument, nodeName_);
  auto& copyItems = copy->attributes_.items_;
  copyItems.reserve(attributes_.items_.size());
  for (TDOMNode* attr : attributes_.items_) {
    TDOMNode* attrCopy = attr->CloneNode(true, ownerDocument);
    if (attrCopy->NodeType() == ATTRIBUTE_NODE) static_cast<TDOMAttr*>(attrCopy)->ownerElement_ = copy.get();
    copyItems.push_back(attrCopy);
  }
  if (deep) {
    for (TDOMNode* child = firstChild_; child; child = child->NextSibling()) {
      std::unique_ptr<TDOMNode> childCopy(child->CloneNode(true, ownerDocument));
      copy->AppendChild(childCopy.get());
      childCopy.release();
    }
  }
  return copy.release();
}

TDOMText::TDOMText(TDOMDocument* ownerDocument, std::string data)
    : TDOMCharacterData(ownerDocument, TEXT_NODE, "#text", std::move(data)) {}

TDOMText::TDOMText(TDOMDocument* ownerDocument, std::int32_t nodeType, std::string name, std::string data)
    : TDOMCharacterData(ownerDocument, nodeType, std::move(name), std::move(data)) {}

TDOMNode* TDOMText::CloneNode(bool, TDOMDocument* ownerDocument) {
  return new TDOMText(ownerDocument, data_);
}

TDOMComment::TDOMComment(TDOMDocument* ownerDocument, std::string data)
    : TDOMCharacterData(ownerDocument, COMMENT_NODE, "#comment", std::move(data)) {}

TDOMNode* TDOMComment::CloneNode(bool, TDOMDocument* ownerDocument) {
  return new TDOMComment(ownerDocument, data_);
}

TDOMCDATASection::TDOMCDATASection(TDOMDocument* ownerDocument, std::string data)
    : TDOMText(ownerDocument, CDATA_SECTION_NODE, "#cdata-section", std::move(data)) {}

TDOMNode* TDOMCDATASection::CloneNode(bool, TDOMDocument* ownerDocument) {
  return new TDOMCDATASection(ownerDocument, data_);
}

TDOMDocumentType::TDOMDocumentType(TDOMDocument* ownerDocument, std::string name)
    : TDOMNode(ownerDocument, DOCUMENT_TYPE_NODE, std::move(name)) {}

TDOMNode* TDOMDocumentType::CloneNode(bool, TDOMDocument* ownerDocument) {
  return new TDOMDocumentType(ownerDocument, nodeName_);
}

TDOMNode* TXMLReaderDocumentType::CloneNode(bool, TDOMDocument* ownerDocument) {
  return new TXMLReaderDocumentType(ownerDocument, nodeName_);
}

TDOMEntity::TDOMEntity(TDOMDocument* ownerDocument, std::string name)
    : TDOMParentNode(ownerDocument, ENTITY_NODE, std::move(name)) {}

TDOMEntityReference::TDOMEntityReference(TDOMDocument* ownerDocument, std::string name)
    : TDOMParentNode(ownerDocument, ENTITY_REFERENCE_NODE, std::move(name)) {}

TDOMProcessingInstruction::TDOMProcessingInstruction(TDOMDocument* ownerDocument, std::string target,
                                                     std::string data)
    : TDOMNode(ownerDocument, PROCESSING_INSTRUCTION_NODE, std::move(target)), data_(std::move(data)) {}

}  // namespace tn
