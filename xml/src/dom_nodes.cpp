/*
 * Builds, reads, changes and copies the concrete nodes of a document tree. An attribute's value
 * has two forms: text kept in value_ while inlineText_ is set, or a list of children; the methods
 * that hand out or change children first turn the former into the latter. An element's attributes
 * are entries that hold either a node or a name with its text, so the code that reads or copies
 * them handles both. Copies are made through the factory in the target document's pages and stay
 * in a unique_ptr until their new owner has taken them.
 */
#include <algorithm>
#include <memory>

#include "attribute_slots.h"
#include "dom_factory.h"
#include "xml/dom.h"

namespace tn {

TDOMCharacterData::TDOMCharacterData(TDOMDocument* ownerDocument, std::int32_t nodeType,
                                     const std::string* name, std::string_view data)
    : TDOMNode(ownerDocument, nodeType, name) {
  value_.Assign(Arena(), data);
}

// Appending is an insertion at the end: with 5 bytes stored, the text goes in at offset 5.
void TDOMCharacterData::AppendData(std::string_view text) { value_.Insert(Arena(), value_.Size(), text); }

void TDOMCharacterData::InsertData(std::int32_t offset, std::string_view text) {
  // An offset equal to Length() is allowed and appends: for length 3, 0 to 3 pass, while -1 and 4
  // throw. The test must come before the cast below, which would turn a negative offset into a
  // huge size.
  if (offset < 0 || offset > Length()) throw EDOMIndexSize("CharacterData.InsertData");
  value_.Insert(Arena(), static_cast<std::size_t>(offset), text);
}

TDOMAttr::TDOMAttr(TDOMDocument* ownerDocument, std::string_view name)
    : TDOMParentNode(ownerDocument, ATTRIBUTE_NODE, name) {}

// Moves an inline value into a real text child, and does nothing when the value is not inline. It
// is const because merely asking for a child triggers it; the value reads the same afterwards, but
// a view of the inline text taken earlier no longer holds, since value_ is released.
void TDOMAttr::MakeTextChild() const {
  if (!inlineText_) return;
  auto* self = const_cast<TDOMAttr*>(this);
  // The child copies the text before value_ is released, because the view points into value_. If
  // making it throws, the attribute is still inline and unchanged.
  TDOMText* text = TDOMNodeFactory::Make<TDOMText>(ownerDocument_, value_.View());
  self->value_.Release(Arena());
  inlineText_ = false;
  // Linking without checks is enough here: the text is new, and an inline attribute has no linked
  // children.
  TDOMNodeFactory::Link(self, text);
}

TDOMNode* TDOMAttr::FirstChild() const {
  MakeTextChild();
  return firstChild_;
}

TDOMNode* TDOMAttr::LastChild() const {
  MakeTextChild();
  return lastChild_;
}

// The child list must be complete before it is edited. Were inlineText_ still set, NodeValue would
// return the inline text alone and leave out the inserted node.
TDOMNode* TDOMAttr::InsertBefore(TDOMNode* newChild, TDOMNode* refChild) {
  MakeTextChild();
  return TDOMParentNode::InsertBefore(newChild, refChild);
}

TDOMNode* TDOMAttr::ReplaceChild(TDOMNode* newChild, TDOMNode* oldChild) {
  MakeTextChild();
  return TDOMParentNode::ReplaceChild(newChild, oldChild);
}

void TDOMAttr::RemoveChild(TDOMNode* oldChild) {
  MakeTextChild();
  TDOMParentNode::RemoveChild(oldChild);
}

TDOMNode* TDOMAttr::AppendChild(TDOMNode* newChild) {
  MakeTextChild();
  return TDOMParentNode::AppendChild(newChild);
}

std::string TDOMAttr::NodeValue() const {
  if (inlineText_) return std::string(value_.View());
  // The common attribute is one text: one copy, no growth.
  if (firstChild_ && !firstChild_->NextSibling() && firstChild_->NodeType() == TEXT_NODE)
    return std::string(static_cast<const TDOMText*>(firstChild_)->Data());
  std::string value;
  for (const TDOMNode* child = firstChild_; child; child = child->NextSibling()) {
    // A reference is written by name, not expanded: the children "a", a reference named lt and "b"
    // give "a&lt;b". No children at all give an empty string.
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

// Gives the same bytes as NodeValue, without a copy for an inline value or a single text child.
// Otherwise the joined text is written to value_ while inlineText_ stays false, so the children
// remain the real value. Each such join overwrites value_, so a view from an earlier join must not
// be kept across another call.
std::string_view TDOMAttr::NodeValueView() const {
  if (inlineText_) return value_.View();
  if (firstChild_ && !firstChild_->NextSibling() && firstChild_->NodeType() == TEXT_NODE)
    return static_cast<const TDOMText*>(firstChild_)->Data();
  // value_ stands for nothing while the children hold the value: it keeps the joined text.
  auto* self = const_cast<TDOMAttr*>(this);
  // The exact size is needed first, as nothing trims the buffer afterwards. For "a", a reference
  // named lt and "b" it is 1 + (2 + 2) + 1 = 6, the 2 added being the ampersand and the semicolon.
  std::size_t size = 0;
  for (const TDOMNode* child = firstChild_; child; child = child->NextSibling())
    size += child->NodeType() == ENTITY_REFERENCE_NODE ? child->NodeName().size() + 2
                                                       : child->NodeValueView().size();
  char* joined = self->value_.Overwrite(Arena(), size);
  for (const TDOMNode* child = firstChild_; child; child = child->NextSibling()) {
    if (child->NodeType() == ENTITY_REFERENCE_NODE) {
      *joined++ = '&';
      joined = std::copy(child->NodeName().begin(), child->NodeName().end(), joined);
      *joined++ = ';';
    } else {
      const std::string_view text = child->NodeValueView();
      joined = std::copy(text.begin(), text.end(), joined);
    }
  }
  return value_.View();
}

void TDOMAttr::SetNodeValue(const std::string& value) { SetValue(value); }

void TDOMAttr::SetValue(std::string_view value) {
  specified_ = true;
  if (inlineText_ || !firstChild_) {
    // The first child is (or becomes) the one text: its old text is wiped.
    value_.Assign(Arena(), value);
    // Set only once the text is stored, so a throw while storing leaves a childless attribute
    // without a claimed inline value.
    inlineText_ = true;
    return;
  }
  // Only the first child is replaced: children "a" and "b" set to "x" then read "xb". The new text
  // is made before the old child is destroyed, so the value may itself be a view of the old
  // child's text.
  TDOMText* text = TDOMNodeFactory::Make<TDOMText>(ownerDocument_, value);
  TDOMNode* old = firstChild_;
  TDOMParentNode::InsertBefore(text, old);  // cannot fail: a new text of this document
  TDOMParentNode::RemoveChild(old);         // destroys it, its text wiped
}

// A shallow copy carries only the name and the specified_ flag. A deep one keeps the form of the
// value: inline text is copied inline, without making a text child on either side.
TDOMNode* TDOMAttr::CloneNode(bool deep, TDOMDocument* ownerDocument) {
  std::unique_ptr<TDOMAttr> copy(TDOMNodeFactory::Make<TDOMAttr>(ownerDocument, *nodeName_));
  copy->specified_ = specified_;
  if (deep && inlineText_) {
    // The copy's own arena is used, since the target document may be another one.
    copy->value_.Assign(copy->Arena(), value_.View());
    copy->inlineText_ = true;
  } else if (deep) {
    for (TDOMNode* child = firstChild_; child; child = child->NextSibling()) {
      std::unique_ptr<TDOMNode> childCopy(child->CloneNode(true, ownerDocument));
      copy->AppendChild(childCopy.get());
      // Ownership is given up only after AppendChild has succeeded; if it throws, both the child's
      // copy and the attribute's copy are deleted.
      childCopy.release();
    }
  }
  return copy.release();
}

TDOMElement::TDOMElement(TDOMDocument* ownerDocument, std::string_view tagName)
    : TDOMParentNode(ownerDocument, ELEMENT_NODE, tagName), attributes_(ownerDocument, this) {}

TDOMElement::TDOMElement(TDOMDocument* ownerDocument, const std::string* tagName)
    : TDOMParentNode(ownerDocument, ELEMENT_NODE, tagName), attributes_(ownerDocument, this) {}

TDOMElement::~TDOMElement() {
  // The entries have to go here: the map's own destructor, which runs after this body, frees just
  // its tables.
  TDOMAttributeSlots(attributes_).DestroyEntries();
  DestroyChildren();
}

std::string TDOMElement::GetAttribute(std::string_view name) const {
  const TDOMAttributeSlots slots(attributes_);
  const std::int64_t position = slots.Find(name);
  // A missing attribute and one with an empty value both come back as an empty string.
  if (position < 0) return {};
  const TDOMAttributeSlots::Entry& entry = slots.At(static_cast<std::uint32_t>(position));
  if (entry.node) return entry.node->NodeValue();
  return std::string(entry.value.View());
}

std::string_view TDOMElement::AttributeView(std::string_view name) const {
  const TDOMAttributeSlots slots(attributes_);
  const std::int64_t position = slots.Find(name);
  if (position < 0) return {};
  const TDOMAttributeSlots::Entry& entry = slots.At(static_cast<std::uint32_t>(position));
  if (entry.node) return entry.node->NodeValueView();
  return entry.value.View();
}

// An attribute already present is changed in place and keeps its position. A new one becomes a
// text entry under an interned name, or an attribute node when the element has no arena.
void TDOMElement::SetAttribute(std::string_view name, std::string_view value) {
  TDOMAttributeSlots slots(attributes_);
  const std::int64_t position = slots.Find(name);
  if (position >= 0) {
    TDOMAttributeSlots::Entry& entry = slots.At(static_cast<std::uint32_t>(position));
    if (entry.node && entry.node->NodeType() == ATTRIBUTE_NODE) {
      static_cast<TDOMAttr*>(entry.node)->SetValue(value);  // no copy of the value left behind
    } else if (entry.node) {
      // SetNamedItem accepts nodes of other kinds too, so an entry's node need not be an
      // attribute.
      entry.node->SetNodeValue(std::string(value));
    } else {
      // As for an attribute node: Specified, and one text child with the value.
      entry.value.Assign(Arena(), value);
      // The flags share one word with the name's pointer, so they are added by OR, which keeps the
      // pointer and a ViaMap flag already there.
      entry.name |= TDOMAttributeSlots::Specified | TDOMAttributeSlots::HasText;
    }
    return;
  }
  TDOMArena* arena = Arena();
  if (!arena) {  // an element without a document keeps attribute nodes
    std::unique_ptr<TDOMAttr> attr(new TDOMAttr(ownerDocument_, name));
    attr->specified_ = true;
    attr->value_.Assign(nullptr, value);
    attr->inlineText_ = true;
    // Marks the attribute as owned, so that SetNamedItem refuses to put it in a second map.
    attr->ownerElement_ = this;
    slots.Append(attr.get());
    attr.release();
    return;
  }
  const std::string* interned = arena->Intern(name);
  TDOMAttributeSlots::Entry& entry =
      slots.PutText(interned, TDOMAttributeSlots::Specified | TDOMAttributeSlots::HasText);
  entry.value.Assign(arena, value);
}

// Attributes are copied even when deep is false; deep decides only about the children.
TDOMNode* TDOMElement::CloneNode(bool deep, TDOMDocument* ownerDocument) {
  std::unique_ptr<TDOMElement> copy(TDOMNodeFactory::Make<TDOMElement>(ownerDocument, *nodeName_));
  TDOMArena* target = copy->Arena();
  const TDOMAttributeSlots slots(attributes_);
  TDOMAttributeSlots copySlots(copy->attributes_);
  for (std::uint32_t i = 0; i < slots.Length(); ++i) {
    const TDOMAttributeSlots::Entry& entry = slots.At(i);
    // Text entries can be copied directly only into a document with pages, where the name can be
    // interned. In other cases a node is cloned for the entry.
    if (!entry.node && target) {
      // A copy is appended directly, so it was never set through a map.
      const std::uintptr_t flags = entry.name & (TDOMAttributeSlots::Specified | TDOMAttributeSlots::HasText);
      TDOMAttributeSlots::Entry& copied = copySlots.AppendEntry();
      // The name is interned again in the target, because the source's pointer leads into pages
      // that may be freed first.
      copied.name =
          reinterpret_cast<std::uintptr_t>(target->Intern(TDOMAttributeSlots::NameOf(entry))) | flags;
      if (flags & TDOMAttributeSlots::HasText) copied.value.Assign(target, entry.value.View());
      continue;
    }
    std::unique_ptr<TDOMNode> attrCopy(slots.NodeAt(i)->CloneNode(true, ownerDocument));
    // Set by hand because Append is used instead of SetNamedItem; other node kinds have no owner
    // element to set.
    if (attrCopy->NodeType() == ATTRIBUTE_NODE)
      static_cast<TDOMAttr*>(attrCopy.get())->ownerElement_ = copy.get();
    copySlots.Append(attrCopy.get());
    attrCopy.release();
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

namespace {

// The document's copy of a fixed name, made once with its pages.
const std::string* NameIn(TDOMDocument* document, const std::string* (TDOMArena::*name)() const,
                          std::string_view fallback) {
  // There is no arena when the document is null; the name then comes from the process-wide set, so
  // the fallback must spell the same name as the getter gives.
  TDOMArena* arena = TDOMNodeFactory::DocumentArena(document);
  return arena ? (arena->*name)() : LooseDOMName(fallback);
}

}  // namespace

TDOMText::TDOMText(TDOMDocument* ownerDocument, std::string_view data)
    : TDOMCharacterData(ownerDocument, TEXT_NODE, NameIn(ownerDocument, &TDOMArena::TextName, "#text"),
                        data) {}

// Lets a derived class keep text behaviour under its own node type and name.
TDOMText::TDOMText(TDOMDocument* ownerDocument, std::int32_t nodeType, const std::string* name,
                   std::string_view data)
    : TDOMCharacterData(ownerDocument, nodeType, name, data) {}

TDOMNode* TDOMText::CloneNode(bool, TDOMDocument* ownerDocument) {
  return TDOMNodeFactory::Make<TDOMText>(ownerDocument, Data());
}

TDOMComment::TDOMComment(TDOMDocument* ownerDocument, std::string_view data)
    : TDOMCharacterData(ownerDocument, COMMENT_NODE,
                        NameIn(ownerDocument, &TDOMArena::CommentName, "#comment"), data) {}

TDOMNode* TDOMComment::CloneNode(bool, TDOMDocument* ownerDocument) {
  return TDOMNodeFactory::Make<TDOMComment>(ownerDocument, Data());
}

// Its type differs from TEXT_NODE, so an attribute with this as its sole child takes the joining
// path instead of the single-text shortcut.
TDOMCDATASection::TDOMCDATASection(TDOMDocument* ownerDocument, std::string_view data)
    : TDOMText(ownerDocument, CDATA_SECTION_NODE,
               NameIn(ownerDocument, &TDOMArena::CDATAName, "#cdata-section"), data) {}

// Needed so that the copy stays a CDATA section; the inherited version would make a plain text
// node.
TDOMNode* TDOMCDATASection::CloneNode(bool, TDOMDocument* ownerDocument) {
  return TDOMNodeFactory::Make<TDOMCDATASection>(ownerDocument, Data());
}

TDOMDocumentType::TDOMDocumentType(TDOMDocument* ownerDocument, std::string_view name)
    : TDOMNode(ownerDocument, DOCUMENT_TYPE_NODE, name) {}

TDOMNode* TDOMDocumentType::CloneNode(bool, TDOMDocument* ownerDocument) {
  return TDOMNodeFactory::Make<TDOMDocumentType>(ownerDocument, *nodeName_);
}

TDOMNode* TXMLReaderDocumentType::CloneNode(bool, TDOMDocument* ownerDocument) {
  return TDOMNodeFactory::Make<TXMLReaderDocumentType>(ownerDocument, *nodeName_);
}

TDOMEntity::TDOMEntity(TDOMDocument* ownerDocument, std::string_view name)
    : TDOMParentNode(ownerDocument, ENTITY_NODE, name) {}

TDOMEntityReference::TDOMEntityReference(TDOMDocument* ownerDocument, std::string_view name)
    : TDOMParentNode(ownerDocument, ENTITY_REFERENCE_NODE, name) {}

TDOMProcessingInstruction::TDOMProcessingInstruction(TDOMDocument* ownerDocument, std::string_view target,
                                                     std::string_view data)
    : TDOMNode(ownerDocument, PROCESSING_INSTRUCTION_NODE, target) {
  // The target serves as the node's name, so value_ holds the data alone.
  value_.Assign(Arena(), data);
}

}  // namespace tn
