/*
 * Finds pages and records in a key ring's tree by walking the direct children of the root and of
 * each page. FindRecord and PageForRecords build on those walks, so elements nested elsewhere are
 * not seen. The pointers handed out belong to the tree and are good only while it lives and keeps
 * those nodes.
 */
#include "record_lookup.h"

#include <memory>

#include "cli_args.h"
#include "storage/fields.h"
#include "storage/schema.h"

namespace tn {
namespace {

// The type is tested first, so text and comments between the elements are passed over and the
// casts below hold.
bool IsElement(const TDOMNode* node, const char* name) {
  return node->NodeType() == ELEMENT_NODE && node->NodeName() == name;
}

}  // namespace

std::vector<TDOMElement*> PagesOf(TXMLDocument& keyring) {
  std::vector<TDOMElement*> pages;
  if (TDOMElement* root = keyring.DocumentElement())
    for (TDOMNode* node = root->FirstChild(); node; node = node->NextSibling())
      if (IsElement(node, schema::Page)) pages.push_back(static_cast<TDOMElement*>(node));
  return pages;
}

std::vector<TDOMElement*> ItemsOf(TDOMElement& page) {
  std::vector<TDOMElement*> items;
  for (TDOMNode* node = page.FirstChild(); node; node = node->NextSibling())
    if (IsElement(node, schema::Item)) items.push_back(static_cast<TDOMElement*>(node));
  return items;
}

std::string PageName(const TDOMElement& page) { return page.GetAttribute(schema::AttrName); }

std::string ItemField(const TDOMElement& item, std::int32_t field) {
  std::string value = item.GetAttribute(FieldAttributeName(field));
  return value == BlankFieldText ? std::string() : value;
}

// With two pages of one name the first in the file is taken.
TDOMElement* FindPage(TXMLDocument& keyring, const std::string& name) {
  for (TDOMElement* page : PagesOf(keyring))
    if (PageName(*page) == name) return page;
  return nullptr;
}

// The tree needs a root, as KeyRingSession sees to; it is not tested here.
TDOMElement* PageForRecords(TXMLDocument& keyring, const std::string& name) {
  if (TDOMElement* page = FindPage(keyring, name)) return page;
  TDOMElement* root = keyring.DocumentElement();
  std::unique_ptr<TDOMElement> page(keyring.CreateElement(schema::Page));
  page->SetAttribute(schema::AttrName, name);
  page->SetAttribute(schema::AttrInfo, "");
  std::unique_ptr<TDOMElement> style(keyring.CreateElement(schema::Style));
  style->SetAttribute(schema::AttrApplication, "");
  page->AppendChild(style.release());
  // The pointer gives the page up only after the append, so an exception before that still deletes
  // it; afterwards the tree owns it.
  root->AppendChild(page.get());
  return page.release();
}

// Gathers every match before choosing, so that an ambiguous name is refused rather than settled by
// order in the file.
RecordRef FindRecord(TXMLDocument& keyring, const std::string& name, const std::string& fileName) {
  std::vector<RecordRef> byPath, byDescription;
  for (TDOMElement* page : PagesOf(keyring)) {
    const std::string pageName = PageName(*page);
    // For "Bank/Main" and the page "Bank", the character at 4 is the slash and the text from 5 on
    // is the description. A page name may hold slashes itself: "A/B/C" fits "B/C" on page "A" as
    // well as "C" on page "A/B", and with both there it is ambiguous.
    const bool underPage = name.size() > pageName.size() && name.compare(0, pageName.size(), pageName) == 0 &&
                           name[pageName.size()] == '/';
    for (TDOMElement* item : ItemsOf(*page)) {
      const std::string description = ItemField(*item, FieldDescription);
      if (underPage && name.compare(pageName.size() + 1, std::string::npos, description) == 0)
        byPath.push_back({page, item});
      if (description == name) byDescription.push_back({page, item});
    }
  }
  // A match by path wins over a description that happens to hold the same text with its slash.
  const std::vector<RecordRef>& found = byPath.empty() ? byDescription : byPath;
  if (found.empty()) throw ECliError(fileName + ": no record \"" + name + "\"");
  if (found.size() > 1)
    throw ECliError(fileName + ": " + std::to_string(found.size()) + " records answer to \"" + name +
                    "\"; name one as PAGE/DESCRIPTION");
  return found.front();
}

}  // namespace tn
