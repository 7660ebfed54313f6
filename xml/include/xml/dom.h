#pragma once
// The document object model every key ring passes through: the node kinds and numbers
// of W3C DOM Level 1 Core, with two rules of our own: a removed child is destroyed at
// once, and attribute maps keep insertion order. A document keeps its nodes, texts
// and names in pages of its own, wiped and given back all at once when it goes: the tree
// holds a key ring in plain text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error.h"

namespace tn {

// NodeType numbers.
enum : std::int32_t {
  ELEMENT_NODE = 1,
  ATTRIBUTE_NODE = 2,
  TEXT_NODE = 3,
  CDATA_SECTION_NODE = 4,
  ENTITY_REFERENCE_NODE = 5,
  ENTITY_NODE = 6,
  PROCESSING_INSTRUCTION_NODE = 7,
  COMMENT_NODE = 8,
  DOCUMENT_NODE = 9,
  DOCUMENT_TYPE_NODE = 10,
  DOCUMENT_FRAGMENT_NODE = 11,
  NOTATION_NODE = 12,
};

// Exception codes of W3C DOM Level 1.
enum : std::int32_t {
  INDEX_SIZE_ERR = 1,
  HIERARCHY_REQUEST_ERR = 3,
  WRONG_DOCUMENT_ERR = 4,
  NOT_SUPPORTED_ERR = 9,
  INUSE_ATTRIBUTE_ERR = 10,
};

// Message: the class name, " in ", the situation.
class EDOMError : public Exception {
 public:
  EDOMError(std::int32_t code, const std::string& situation) : EDOMError("EDOMError", code, situation) {}
  std::int32_t Code() const noexcept { return code_; }
  const char* ClassName() const noexcept override { return "EDOMError"; }

 protected:
  EDOMError(const char* className, std::int32_t code, const std::string& situation)
      : Exception(std::string(className) + " in " + situation), code_(code) {}

 private:
  std::int32_t code_;
};

#define TN_DECLARE_DOM_ERROR(NAME, CODE)                                               \
  class NAME : public EDOMError {                                                      \
   public:                                                                             \
    explicit NAME(const std::string& situation) : EDOMError(#NAME, CODE, situation) {} \
    const char* ClassName() const noexcept override { return #NAME; }                  \
  };

TN_DECLARE_DOM_ERROR(EDOMIndexSize, INDEX_SIZE_ERR)
TN_DECLARE_DOM_ERROR(EDOMHierarchyRequest, HIERARCHY_REQUEST_ERR)
TN_DECLARE_DOM_ERROR(EDOMWrongDocument, WRONG_DOCUMENT_ERR)
TN_DECLARE_DOM_ERROR(EDOMNotSupported, NOT_SUPPORTED_ERR)
TN_DECLARE_DOM_ERROR(EDOMInUseAttribute, INUSE_ATTRIBUTE_ERR)
#undef TN_DECLARE_DOM_ERROR

// An index outside a list's bounds.
TN_DECLARE_ERROR(EListError, Exception)

class TDOMDocument;
class TDOMNamedNodeMap;
class TDOMNodeList;
class TDOMElement;
class TDOMAttr;
class TDOMArena;
class TDOMNodeFactory;
class TDOMAttributeSlots;

// A text kept in its document's pages; wiped whenever it is replaced, resized or released.
class TDOMChars {
 public:
  std::string_view View() const { return {data_, size_}; }
  std::size_t Size() const { return size_; }
  bool Holds() const { return data_ != nullptr; }
  void Assign(TDOMArena* arena, std::string_view text);
  void Insert(TDOMArena* arena, std::size_t offset, std::string_view text);
  void Release(TDOMArena* arena);
  // Room for `size` bytes to be written in place; Truncate then gives the bytes used.
  char* Overwrite(TDOMArena* arena, std::size_t size);
  void Truncate(std::size_t size);
  // Takes the other's text over; this one must hold none.
  void TakeFrom(TDOMChars& other) {
    *this = other;
    other = TDOMChars();
  }

 private:
  char* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

class TRefClass {
 public:
  TRefClass() = default;
  virtual ~TRefClass() = default;
  TRefClass(const TRefClass&) = delete;
  TRefClass& operator=(const TRefClass&) = delete;
  virtual std::int32_t AddRef();
  // Destroys the object when the count falls to 0 or below.
  virtual std::int32_t Release();
  std::int32_t RefCount() const { return refCount_; }

 private:
  std::int32_t refCount_ = 1;
};

class TDOMNode {
 public:
  virtual ~TDOMNode();  // wipes the node's texts
  TDOMNode(const TDOMNode&) = delete;
  TDOMNode& operator=(const TDOMNode&) = delete;

  const std::string& NodeName() const { return *nodeName_; }
  std::int32_t NodeType() const { return nodeType_; }
  TDOMNode* ParentNode() const { return parentNode_; }
  TDOMNode* PreviousSibling() const { return previousSibling_; }
  TDOMNode* NextSibling() const { return nextSibling_; }
  TDOMDocument* OwnerDocument() const { return ownerDocument_; }

  virtual std::string NodeValue() const { return std::string(value_.View()); }
  // The same bytes without a copy, for values that are secrets; valid until the node
  // changes or this is asked again.
  virtual std::string_view NodeValueView() const { return value_.View(); }
  virtual void SetNodeValue(const std::string& value);
  virtual TDOMNode* FirstChild() const { return nullptr; }
  virtual TDOMNode* LastChild() const { return nullptr; }
  virtual TDOMNamedNodeMap* Attributes() const { return nullptr; }
  // A new list (reference count 1) over this node's children; the caller releases it.
  virtual TDOMNodeList* ChildNodes();
  virtual TDOMNode* InsertBefore(TDOMNode* newChild, TDOMNode* refChild);
  virtual TDOMNode* ReplaceChild(TDOMNode* newChild, TDOMNode* oldChild);
  // Destroys the removed child with its subtree.
  virtual void RemoveChild(TDOMNode* oldChild);
  virtual TDOMNode* AppendChild(TDOMNode* newChild);
  virtual bool HasChildNodes() const { return false; }
  // The copy belongs to the caller; it is owned by the given (or this node's) document.
  virtual TDOMNode* CloneNode(bool deep);
  virtual TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument);

  // The first child whose name matches exactly, or none.
  TDOMNode* FindChildNamed(std::string_view name) const;
  virtual const char* ClassName() const { return "TDOMNode"; }

  // Nodes made by a document come from its pages, others from the heap; either kind is
  // wiped when deleted. The word before each node says which.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, TDOMArena& arena);
  static void operator delete(void* node, std::size_t size);
  static void operator delete(void* node, TDOMArena& arena);

 protected:
  TDOMNode(TDOMDocument* ownerDocument, std::int32_t nodeType, std::string_view nodeName);
  TDOMNode(TDOMDocument* ownerDocument, std::int32_t nodeType, const std::string* nodeName);
  // The pages texts of this node live in (none only for a node without a document).
  TDOMArena* Arena() const;

  // Names are shared per document: the tree holds only a reference to each. The value
  // holds the character data of texts, comments and processing instructions.
  const std::string* nodeName_;
  TDOMChars value_;
  std::int32_t nodeType_;
  bool specified_ = false;           // TDOMAttr's Specified
  mutable bool inlineText_ = false;  // TDOMAttr: value_ stands for its one text child
  TDOMNode* parentNode_ = nullptr;
  TDOMNode* previousSibling_ = nullptr;
  TDOMNode* nextSibling_ = nullptr;
  TDOMDocument* ownerDocument_;

  friend class TDOMParentNode;
  friend class TDOMNodeFactory;
};

class TDOMParentNode : public TDOMNode {
 public:
  ~TDOMParentNode() override;  // destroys the children first to last

  TDOMNode* FirstChild() const override { return firstChild_; }
  TDOMNode* LastChild() const override { return lastChild_; }
  bool HasChildNodes() const override { return firstChild_ != nullptr; }
  TDOMNode* InsertBefore(TDOMNode* newChild, TDOMNode* refChild) override;
  TDOMNode* ReplaceChild(TDOMNode* newChild, TDOMNode* oldChild) override;
  void RemoveChild(TDOMNode* oldChild) override;
  TDOMNode* AppendChild(TDOMNode* newChild) override;
  const char* ClassName() const override { return "TDOMParentNode"; }

 protected:
  using TDOMNode::TDOMNode;
  void DestroyChildren();
  // Takes the node out of this node's list without destroying it.
  void Unlink(TDOMNode* child);

  TDOMNode* firstChild_ = nullptr;
  TDOMNode* lastChild_ = nullptr;

 private:
  void CheckInsertable(TDOMNode* newChild, const char* situation) const;
  friend class TDOMNodeFactory;
};

// Lists the children of a node whose names pass the filter ("*" passes all).
class TDOMNodeList : public TRefClass {
 public:
  TDOMNodeList(TDOMNode* node, std::string filter);
  std::int32_t Count() const;
  TDOMNode* Item(std::int32_t index) const;  // none outside the range

 private:
  bool Passes(const TDOMNode* child) const;

  TDOMNode* node_;
  std::string filter_;
  bool useFilter_;
};

// The attributes of one element, in insertion order. The element owns them.
class TDOMNamedNodeMap {
 public:
  explicit TDOMNamedNodeMap(TDOMDocument* ownerDocument, TDOMElement* ownerElement = nullptr)
      : ownerDocument_(ownerDocument), ownerElement_(ownerElement) {}
  ~TDOMNamedNodeMap();
  TDOMNamedNodeMap(const TDOMNamedNodeMap&) = delete;
  TDOMNamedNodeMap& operator=(const TDOMNamedNodeMap&) = delete;

  TDOMDocument* OwnerDocument() const { return ownerDocument_; }
  std::int32_t Length() const { return static_cast<std::int32_t>(length_); }
  TDOMNode* Item(std::int32_t index) const;  // EListError outside 0..Length-1
  // Replaces the entry at an index and hands the previous one back to the caller. The
  // node must belong to the map's document.
  TDOMNode* SetItem(std::int32_t index, TDOMNode* node);
  // Returns the replaced entry (now the caller's), or none when the node was appended.
  TDOMNode* SetNamedItem(TDOMNode* node);

 private:
  // The entries' layout and the index live with the library's sources.
  friend class TDOMAttributeSlots;
  struct Entry;
  void CheckIndex(std::int32_t index) const;

  TDOMDocument* ownerDocument_;
  TDOMElement* ownerElement_;
  Entry* items_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint32_t capacity_ = 0;
  mutable std::uint64_t* index_ = nullptr;
  mutable std::uint32_t indexSize_ = 0;
};

class TDOMCharacterData : public TDOMNode {
 public:
  // The character data itself, without a copy; valid until the node changes.
  std::string_view Data() const { return value_.View(); }
  std::int32_t Length() const { return static_cast<std::int32_t>(value_.Size()); }
  void AppendData(std::string_view text);
  void InsertData(std::int32_t offset, std::string_view text);
  const char* ClassName() const override { return "TDOMCharacterData"; }

 protected:
  TDOMCharacterData(TDOMDocument* ownerDocument, std::int32_t nodeType, const std::string* name,
                    std::string_view data);
};

// The common value, one text child, is kept in the attribute itself until something
// asks for the children; the text node is made then. Callers see the same tree either way.
class TDOMAttr : public TDOMParentNode {
 public:
  TDOMAttr(TDOMDocument* ownerDocument, std::string_view name);
  // The children's text, an entity reference written as "&name;".
  std::string NodeValue() const override;
  // A value of several children is joined in the document's own pages, wiped with them.
  std::string_view NodeValueView() const override;
  // Sets Specified and replaces the first child by one text node.
  void SetNodeValue(const std::string& value) override;
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TDOMAttr"; }

  TDOMNode* FirstChild() const override;
  TDOMNode* LastChild() const override;
  bool HasChildNodes() const override { return inlineText_ || firstChild_ != nullptr; }
  TDOMNode* InsertBefore(TDOMNode* newChild, TDOMNode* refChild) override;
  TDOMNode* ReplaceChild(TDOMNode* newChild, TDOMNode* oldChild) override;
  void RemoveChild(TDOMNode* oldChild) override;
  TDOMNode* AppendChild(TDOMNode* newChild) override;

  bool Specified() const { return specified_; }
  TDOMNamedNodeMap* OwnerMap() const { return ownerMap_; }

 private:
  friend class TDOMNamedNodeMap;
  friend class TDOMAttributeSlots;
  friend class TDOMElement;
  friend class TDOMParentNode;
  friend class TDOMNodeFactory;
  TDOMAttr(TDOMDocument* ownerDocument, const std::string* name)
      : TDOMParentNode(ownerDocument, ATTRIBUTE_NODE, name) {}
  // Makes the text child of a value kept in the attribute.
  void MakeTextChild() const;
  void SetValue(std::string_view value);

  TDOMNamedNodeMap* ownerMap_ = nullptr;
  // The element whose map holds this attribute, whichever way it got there; guards
  // against the same attribute being linked into a tree as well.
  TDOMElement* ownerElement_ = nullptr;
};

class TDOMElement : public TDOMParentNode {
 public:
  TDOMElement(TDOMDocument* ownerDocument, std::string_view tagName);
  ~TDOMElement() override;  // attributes, then the map, then the children

  TDOMNamedNodeMap* Attributes() const override { return &attributes_; }
  // The value of the first attribute of that name; empty when there is none.
  std::string GetAttribute(std::string_view name) const;
  // The same without a copy, for the fields of a record: nothing of a password is left
  // behind in freed memory. Valid until the attribute changes or is asked for again.
  std::string_view AttributeView(std::string_view name) const;
  // Sets an existing attribute in place, or appends a new one to the map.
  void SetAttribute(std::string_view name, std::string_view value);
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TDOMElement"; }

 private:
  friend class TDOMNodeFactory;
  friend class TDOMDocument;
  TDOMElement(TDOMDocument* ownerDocument, const std::string* tagName);
  mutable TDOMNamedNodeMap attributes_;  // lives and dies with the element
};

class TDOMText : public TDOMCharacterData {
 public:
  TDOMText(TDOMDocument* ownerDocument, std::string_view data);
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TDOMText"; }

 protected:
  TDOMText(TDOMDocument* ownerDocument, std::int32_t nodeType, const std::string* name,
           std::string_view data);
};

class TDOMComment : public TDOMCharacterData {
 public:
  TDOMComment(TDOMDocument* ownerDocument, std::string_view data);
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TDOMComment"; }
};

class TDOMCDATASection : public TDOMText {
 public:
  TDOMCDATASection(TDOMDocument* ownerDocument, std::string_view data);
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TDOMCDATASection"; }
};

class TDOMDocumentType : public TDOMNode {
 public:
  TDOMDocumentType(TDOMDocument* ownerDocument, std::string_view name);
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TDOMDocumentType"; }
};

class TDOMEntity : public TDOMParentNode {
 public:
  TDOMEntity(TDOMDocument* ownerDocument, std::string_view name);
  const char* ClassName() const override { return "TDOMEntity"; }
};

class TDOMEntityReference : public TDOMParentNode {
 public:
  TDOMEntityReference(TDOMDocument* ownerDocument, std::string_view name);
  const char* ClassName() const override { return "TDOMEntityReference"; }
};

class TDOMProcessingInstruction : public TDOMNode {
 public:
  TDOMProcessingInstruction(TDOMDocument* ownerDocument, std::string_view target, std::string_view data);
  const std::string& Target() const { return *nodeName_; }
  std::string_view Data() const { return value_.View(); }
  const char* ClassName() const override { return "TDOMProcessingInstruction"; }
};

class TDOMDocument : public TDOMParentNode {
 public:
  TDOMDocument();
  ~TDOMDocument() override;  // the tree and the document type

  // The first element child, or none.
  TDOMElement* DocumentElement() const;
  TDOMDocumentType* DocType() const { return docType_; }
  // The document takes the node over (and destroys a previous one); the node must be
  // one of this document's.
  void SetDocType(TDOMDocumentType* docType);

  // Created nodes belong to the caller until they are inserted.
  virtual TDOMElement* CreateElement(const std::string& tagName);
  virtual TDOMCDATASection* CreateCDATASection(const std::string& data);
  virtual TDOMProcessingInstruction* CreateProcessingInstruction(const std::string& target,
                                                                 const std::string& data);
  virtual TDOMAttr* CreateAttribute(const std::string& name);
  virtual TDOMEntityReference* CreateEntityReference(const std::string& name);
  TDOMText* CreateTextNode(const std::string& data);
  TDOMComment* CreateComment(const std::string& data);
  TDOMEntity* CreateEntity(const std::string& name);
  const char* ClassName() const override { return "TDOMDocument"; }

 private:
  friend class TDOMNode;
  friend class TDOMNamedNodeMap;
  friend class TDOMNodeFactory;
  // Gives back the tree without running a destructor per node where the pages go anyway.
  void ReleaseTree(TDOMNode* node);

  std::unique_ptr<TDOMArena> arena_;  // made before, and gone after, every node of the tree
  TDOMDocumentType* docType_ = nullptr;
  // Set once a node made on the heap joined a tree or map of this document: only then
  // must the release walk the tree to delete such nodes.
  bool heapNodes_ = false;
};

class TXMLDocument : public TDOMDocument {
 public:
  // What the writer puts into the XML declaration; both start empty.
  std::string DeclaredVersion;
  std::string DeclaredEncoding;

  TDOMCDATASection* CreateCDATASection(const std::string& data) override;
  TDOMProcessingInstruction* CreateProcessingInstruction(const std::string& target,
                                                         const std::string& data) override;
  TDOMEntityReference* CreateEntityReference(const std::string& name) override;
  const char* ClassName() const override { return "TXMLDocument"; }
};

// The classes the reader instantiates.
class TXMLReaderDocument : public TXMLDocument {
 public:
  const char* ClassName() const override { return "TXMLReaderDocument"; }
};

class TXMLReaderDocumentType : public TDOMDocumentType {
 public:
  using TDOMDocumentType::TDOMDocumentType;
  using TDOMNode::CloneNode;
  TDOMNode* CloneNode(bool deep, TDOMDocument* ownerDocument) override;
  const char* ClassName() const override { return "TXMLReaderDocumentType"; }
};

// A released document's pages are wiped and kept, up to 32 MB, for the next document;
// this gives the kept ones back to the heap (say, before the heap is examined).
void ReleaseSpareDOMPages();

}  // namespace tn
