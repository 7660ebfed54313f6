/*
 * Finds and builds the elements of the document tree. A new element is created by the document
 * that owns its parent and attached at once, so the pointers handed out are borrowed and must not
 * be used after the tree is freed. AddPage makes a missing tree or root itself, while the queries
 * accept their absence.
 */
#include <memory>

#include "storage/schema.h"
#include "document/xml_doc.h"

namespace tn {
namespace {

TDOMElement* AsElement(TDOMNode* node) {
  return node && node->NodeType() == ELEMENT_NODE ? static_cast<TDOMElement*>(node) : nullptr;
}

// Appends a new element; the parent owns it from then on.
TDOMElement* AppendElement(TDOMNode* parent, const std::string& name) {
  // Holds the element until the parent has it, so that an exception from AppendChild does not leak
  // it.
  std::unique_ptr<TDOMElement> element(parent->OwnerDocument()->CreateElement(name));
  parent->AppendChild(element.get());
  return element.release();
}

}  // namespace

TDOMElement* TnXMLDocClass::FirstPage() const {
  if (!Tree) return nullptr;
  TDOMElement* root = Tree->DocumentElement();
  return root ? AsElement(root->FindChildNamed(schema::Page)) : nullptr;
}

std::int32_t TnXMLDocClass::CountItems(const TDOMElement* page) const {
  if (!page) return 1;
  std::int32_t count = 0;
  // Nodes of any kind count from the first Item on: Item, comment, Item gives 3. A page without an
  // Item gives 0.
  for (const TDOMNode* node = page->FindChildNamed(schema::Item); node; node = node->NextSibling()) ++count;
  return count;
}

TDOMElement* TnXMLDocClass::AddPage(const std::string& pageName, const std::string& pageInfo) {
  if (!Tree) NewTree();
  TDOMElement* root = AsElement(Tree->FindChildNamed(schema::TresnikData));
  if (!root) root = AppendElement(Tree.get(), schema::TresnikData);
  TDOMElement* page = AppendElement(root, schema::Page);
  page->SetAttribute(schema::AttrName, pageName);
  page->SetAttribute(schema::AttrInfo, pageInfo);
  return page;
}

TDOMElement* TnXMLDocClass::AddChildElement(TDOMElement* parent, const std::string& elementName) {
  return AppendElement(parent, elementName);
}

}  // namespace tn
