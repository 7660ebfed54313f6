#include "xml/dom.h"

namespace tn {

TDOMDocument::TDOMDocument() : TDOMParentNode(this, DOCUMENT_NODE, "#document") {}

TDOMDocument::~TDOMDocument() {
  DestroyChildren();
  delete docType_;
}

TDOMElement* TDOMDocument::DocumentElement() const {
  for (TDOMNode* child = firstChild_; child; child = child->NextSibling())
    if (child->NodeType() == ELEMENT_NODE) return static_cast<TDOMElement*>(child);
  return nullptr;
}

void TDOMDocument::SetDocType(TDOMDocumentType* docType) {
  if (docType == docType_) return;
  delete docType_;
  docType_ = docType;
}

TDOMElement* TDOMDocument::CreateElement(const std::string& tagName) {
  return new TDOMElement(this, tagName);
}

TDOMText* TDOMDocument::CreateTextNode(const std::string& data) { return new TDOMText(this, data); }

TDOMComment* TDOMDocument::CreateComment(const std::string& data) { return new TDOMComment(this, data); }

TDOMAttr* TDOMDocument::CreateAttribute(const std::string& name) { return new TDOMAttr(this, name); }

TDOMEntity* TDOMDocument::CreateEntity(const std::string& name) { return new TDOMEntity(this, name); }

TDOMCDATASection* TDOMDocument::CreateCDATASection(const std::string&) {
  throw EDOMNotSupported("DOMDocument.CreateCDATASection");
}

TDOMProcessingInstruction* TDOMDocument::CreateProcessingInstruction(const std::string&, const std::string&) {
  throw EDOMNotSupported("DOMDocument.CreateProcessingInstruction");
}

TDOMEntityReference* TDOMDocument::CreateEntityReference(const std::string&) {
  throw EDOMNotSupported("DOMDocument.CreateEntityReference");
}

TDOMCDATASection* TXMLDocument::CreateCDATASection(const std::string& data) {
  return new TDOMCDATASection(this, data);
}

TDOMProcessingInstruction* TXMLDocument::CreateProcessingInstruction(const std::string& target,
                                                                     const std::string& data) {
  return new TDOMProcessingInstruction(this, target, data);
}

TDOMEntityReference* TXMLDocument::CreateEntityReference(const std::string& name) {
  return new TDOMEntityReference(this, name);
}

}  // namespace tn
