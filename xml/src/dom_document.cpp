#include "attribute_slots.h"
#include "dom_arena.h"
#include "dom_factory.h"
#include "xml/dom.h"

namespace tn {
namespace {

const std::string* DocumentName() {
  static const std::string name("#document");
  return &name;
}

}  // namespace

TDOMDocument::TDOMDocument()
    : TDOMParentNode(this, DOCUMENT_NODE, DocumentName()), arena_(std::make_unique<TDOMArena>()) {}

TDOMDocument::~TDOMDocument() {
  TDOMNode* child = heapNodes_ ? firstChild_ : nullptr;
  firstChild_ = lastChild_ = nullptr;
  while (child) {
    TDOMNode* next = child->NextSibling();
    ReleaseTree(child);
    child = next;
  }
  delete docType_;
  docType_ = nullptr;
  value_.Release(arena_.get());
  arena_.reset();  // wipes every page
}

// A node in this document's pages needs no destructor of its own: its texts and the
// node itself are wiped with the pages. Only nodes made on the heap below it are deleted.
void TDOMDocument::ReleaseTree(TDOMNode* node) {
  if (!TDOMNodeFactory::InPages(node, arena_.get())) {
    delete node;
    return;
  }
  if (node->NodeType() == ELEMENT_NODE) {
    const TDOMAttributeSlots attributes(static_cast<TDOMElement*>(node)->attributes_);
    for (std::uint32_t i = 0; i < attributes.Length(); ++i)
      if (TDOMNode* attr = attributes.At(i).node) ReleaseTree(attr);
  }
  // Only the library's own classes are in the pages, so the node type tells the class.
  for (TDOMNode* child = TDOMNodeFactory::LinkedFirstChild(node); child;) {
    TDOMNode* next = child->NextSibling();
    ReleaseTree(child);
    child = next;
  }
}

TDOMElement* TDOMDocument::DocumentElement() const {
  for (TDOMNode* child = firstChild_; child; child = child->NextSibling())
    if (child->NodeType() == ELEMENT_NODE) return static_cast<TDOMElement*>(child);
  return nullptr;
}

void TDOMDocument::SetDocType(TDOMDocumentType* docType) {
  if (docType == docType_) return;
  // Its names and texts are in its own document's pages, which may go first.
  if (docType && docType->OwnerDocument() != this) throw EDOMWrongDocument("DOMDocument.SetDocType");
  delete docType_;
  docType_ = docType;
}

TDOMElement* TDOMDocument::CreateElement(const std::string& tagName) {
  return TDOMNodeFactory::Make<TDOMElement>(this, tagName);
}

TDOMText* TDOMDocument::CreateTextNode(const std::string& data) {
  return TDOMNodeFactory::Make<TDOMText>(this, data);
}

TDOMComment* TDOMDocument::CreateComment(const std::string& data) {
  return TDOMNodeFactory::Make<TDOMComment>(this, data);
}

TDOMAttr* TDOMDocument::CreateAttribute(const std::string& name) {
  return TDOMNodeFactory::Make<TDOMAttr>(this, name);
}

TDOMEntity* TDOMDocument::CreateEntity(const std::string& name) {
  return TDOMNodeFactory::Make<TDOMEntity>(this, name);
}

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
  return TDOMNodeFactory::Make<TDOMCDATASection>(this, data);
}

TDOMProcessingInstruction* TXMLDocument::CreateProcessingInstruction(const std::string& target,
                                                                     const std::string& data) {
  return TDOMNodeFactory::Make<TDOMProcessingInstruction>(this, target, data);
}

TDOMEntityReference* TXMLDocument::CreateEntityReference(const std::string& name) {
  return TDOMNodeFactory::Make<TDOMEntityReference>(this, name);
}

}  // namespace tn
