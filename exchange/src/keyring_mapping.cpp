/*
 * Maps between the key ring's XML tree and ExchangeData, and copies pages from one key ring into
 * another. Export walks the root's page elements and turns their items into entries. Both imports
 * first join the caller's taken names with those already in the key ring, then rename each
 * incoming page that clashes, so existing pages are never merged with or replaced. Missing field
 * values are empty strings on the ExchangeData side and absent attributes on the XML side.
 */
#include "exchange/keyring_mapping.h"

#include <memory>

#include "runtime/strings.h"
#include "storage/fields.h"
#include "storage/schema.h"

namespace tn {
namespace {

// Gives null for a null node, a node that is no element, or another element name, so callers can
// filter mixed children with one test before the cast.
const TDOMElement* AsElement(const TDOMNode* node, const char* name) {
  return node && node->NodeType() == ELEMENT_NODE && node->NodeName() == name
             ? static_cast<const TDOMElement*>(node)
             : nullptr;
}

std::string FieldOf(const TDOMElement& item, std::int32_t field) {
  std::string value = item.GetAttribute(FieldAttributeName(field));
  // The key ring's marker for a blank field must not reach other programs as if it were content.
  if (value == BlankFieldText) value.clear();
  return value;
}

ExchangeEntry EntryOfItem(const TDOMElement& item) {
  ExchangeEntry entry;
  entry.icon = FieldOf(item, FieldIcon);
  entry.description = FieldOf(item, FieldDescription);
  entry.user = FieldOf(item, FieldUser);
  entry.password = FieldOf(item, FieldPassword);
  entry.url = FieldOf(item, FieldURL);
  entry.serial = FieldOf(item, FieldSerialNumber);
  entry.memo = FieldOf(item, FieldMemo);
  entry.lastUpdate = FieldOf(item, FieldLastUpdate);
  entry.expiryDate = FieldOf(item, FieldExpiryDate);
  // A record without an expiry date of its own has nothing to expire on elsewhere.
  entry.expires = UpperCase(item.GetAttribute(schema::AttrExpireCheck)) != schema::ValueFalse &&
                  !entry.expiryDate.empty();
  return entry;
}

// The new element is owned here until AppendChild has returned, so an exception there does not
// leak it. Afterwards the tree owns it, and the returned pointer is only for further filling.
TDOMElement* Append(TDOMNode* parent, const char* name) {
  std::unique_ptr<TDOMElement> element(parent->OwnerDocument()->CreateElement(name));
  parent->AppendChild(element.get());
  return element.release();
}

// An empty key ring gets its root here, so an import can start from a new document.
TDOMElement* RootOf(TXMLDocument& keyring) {
  if (TDOMElement* root = keyring.DocumentElement(); root && root->NodeName() == schema::TresnikData)
    return root;
  std::unique_ptr<TDOMElement> root(keyring.CreateElement(schema::TresnikData));
  keyring.AppendChild(root.get());
  return root.release();
}

// An empty value leaves the attribute out altogether.
void SetField(TDOMElement& item, std::int32_t field, const std::string& value) {
  if (!value.empty()) item.SetAttribute(FieldAttributeName(field), value);
}

void AddItem(TDOMElement& page, const ExchangeEntry& entry) {
  TDOMElement& item = *Append(&page, schema::Item);
  SetField(item, FieldIcon, entry.icon);
  SetField(item, FieldDescription, entry.description);
  SetField(item, FieldUser, entry.user);
  SetField(item, FieldPassword, entry.password);
  SetField(item, FieldURL, entry.url);
  SetField(item, FieldSerialNumber, entry.serial);
  // An item has no place for extras, so they become "name: value" lines in the memo and a later
  // export gives them back as memo text.
  SetField(item, FieldMemo, MemoWithExtras(entry));
  SetField(item, FieldLastUpdate, entry.lastUpdate);
  SetField(item, FieldExpiryDate, entry.expiryDate);
  // Only the negative is written, because EntryOfItem treats everything else as expiring.
  if (!entry.expires) item.SetAttribute(schema::AttrExpireCheck, schema::ValueFalse);
}

}  // namespace

ExchangeData EntriesOfKeyRing(const TXMLDocument& keyring) {
  ExchangeData data;
  const TDOMElement* root = keyring.DocumentElement();
  if (!root) return data;
  for (const TDOMNode* node = root->FirstChild(); node; node = node->NextSibling()) {
    const TDOMElement* page = AsElement(node, schema::Page);
    if (!page) continue;
    // Every page element gets its own entry in the list, without PageNamed, so two pages of the
    // same name stay separate.
    ExchangePage& out = data.pages.emplace_back();
    out.name = page->GetAttribute(schema::AttrName);
    out.info = page->GetAttribute(schema::AttrInfo);
    for (const TDOMNode* child = page->FirstChild(); child; child = child->NextSibling())
      if (const TDOMElement* item = AsElement(child, schema::Item)) out.entries.push_back(EntryOfItem(*item));
  }
  return data;
}

// Numbering starts at 2 and takes the first free number: with "Mail" and "Mail (2)" taken, "Mail"
// becomes "Mail (3)". The caller has to add the result to taken itself.
std::string UniquePageName(const std::string& name, const std::set<std::string>& taken) {
  if (!taken.count(name)) return name;
  for (int n = 2;; ++n) {
    std::string candidate = name + " (" + std::to_string(n) + ")";
    if (!taken.count(candidate)) return candidate;
  }
}

std::set<std::string> PageNamesOf(const TXMLDocument& keyring) {
  std::set<std::string> names;
  if (const TDOMElement* root = keyring.DocumentElement())
    for (const TDOMNode* node = root->FirstChild(); node; node = node->NextSibling())
      if (const TDOMElement* page = AsElement(node, schema::Page))
        names.insert(page->GetAttribute(schema::AttrName));
  return names;
}

ImportCount AddEntriesToKeyRing(TXMLDocument& keyring, const ExchangeData& data,
                                std::set<std::string> taken) {
  // The set is the function's own copy, so the caller's names stay as they were.
  taken.merge(PageNamesOf(keyring));
  TDOMElement* root = RootOf(keyring);
  ImportCount count;
  for (const ExchangePage& page : data.pages) {
    const std::string name = UniquePageName(page.name, taken);
    // Recorded at once, so that two incoming pages of one name also end up with different names.
    taken.insert(name);
    TDOMElement& element = *Append(root, schema::Page);
    element.SetAttribute(schema::AttrName, name);
    element.SetAttribute(schema::AttrInfo, page.info);
    Append(&element, schema::Style)->SetAttribute(schema::AttrApplication, "");
    for (const ExchangeEntry& entry : page.entries) AddItem(element, entry);
    ++count.pages;
    count.records += page.entries.size();
  }
  return count;
}

// The two documents must be different ones: the loop walks the source root's children while copies
// are appended to the key ring's root, and with a single document it would keep meeting its own
// copies.
ImportCount AddKeyRingPages(TXMLDocument& keyring, TXMLDocument& source, std::set<std::string> taken) {
  taken.merge(PageNamesOf(keyring));
  TDOMElement* root = RootOf(keyring);
  ImportCount count;
  TDOMElement* sourceRoot = source.DocumentElement();
  if (!sourceRoot) return count;
  for (TDOMNode* node = sourceRoot->FirstChild(); node; node = node->NextSibling()) {
    const TDOMElement* page = AsElement(node, schema::Page);
    if (!page) continue;
    // A deep copy made for the target document, which leaves the source unchanged. The cast below
    // holds because AsElement has already accepted the node being cloned.
    std::unique_ptr<TDOMNode> copy(node->CloneNode(true, &keyring));
    auto* element = static_cast<TDOMElement*>(copy.get());
    const std::string name = UniquePageName(page->GetAttribute(schema::AttrName), taken);
    taken.insert(name);
    // The new name is set on the copy before it joins the tree.
    element->SetAttribute(schema::AttrName, name);
    root->AppendChild(copy.release());
    ++count.pages;
    // Only items directly under the page count as records; other children are copied but not
    // counted.
    for (const TDOMNode* child = page->FirstChild(); child; child = child->NextSibling())
      if (AsElement(child, schema::Item)) ++count.records;
  }
  return count;
}

}  // namespace tn
