/*
 * Builds small trees through a document object's factory calls and checks how nodes link, move,
 * copy and die, and which calls are refused with what error. Most checks compare comma-joined name
 * lists, so a test states the expected order of children or attributes as one string. A node the
 * tree has taken in is left to the tree, while one that stays outside, was refused or was handed
 * back is held by a unique_ptr in the test. After a refused call the tests often read the tree
 * again, since a throw has to leave it as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tree_equal.h"
#include "xml/dom.h"

namespace tn {
namespace {

// A text node that reports its destruction.
class TrackedText : public TDOMText {
 public:
  // The flag is not touched here, so a caller starts it at false and can then tell "not yet
  // destroyed" from "destroyed". The fixed text "t" adds one letter to the value of an attribute
  // that gets such a node as a child.
  TrackedText(TDOMDocument* document, bool* destroyed) : TDOMText(document, "t"), destroyed_(destroyed) {}
  ~TrackedText() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

// Gives the node names of the direct children in order, joined by commas, and an empty string for
// a parent without children. A mismatch between the two walks fails the test but does not stop it,
// and the forward list is returned either way, so every use also checks the sibling links.
std::string Names(const TDOMNode* parent) {
  std::string names;
  for (const TDOMNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
    if (!names.empty()) names += ',';
    names += child->NodeName();
  }
  // The backward links must agree with the forward ones.
  std::string backward;
  // Walking from the end, each name is put in front of what is gathered so far, with a comma only
  // if something is there already: children a, b, c give "c", then "b,c", then "a,b,c".
  for (const TDOMNode* child = parent->LastChild(); child; child = child->PreviousSibling())
    backward = child->NodeName() + (backward.empty() ? "" : ",") + backward;
  EXPECT_EQ(names, backward);
  return names;
}

// Goes by index, so the result shows the map's own order; the comma comes before each name but the
// first.
std::string AttributeNames(const TDOMElement* element) {
  std::string names;
  for (int i = 0; i < element->Attributes()->Length(); ++i)
    names += (i ? "," : "") + element->Attributes()->Item(i)->NodeName();
  return names;
}

// GoogleTest makes a new fixture for each test, so every test starts with an empty document. The
// document is a member and is destroyed after the test body has returned, so nodes held by a local
// unique_ptr are deleted while their document still exists.
class DomTest : public ::testing::Test {
 protected:
  // Relies on AppendChild returning the node it was given, which is what makes the unchecked cast
  // to an element valid. The tree owns the result, so the pointer must not be deleted by the test.
  TDOMElement* Add(TDOMNode* parent, const std::string& name) {
    return static_cast<TDOMElement*>(parent->AppendChild(doc.CreateElement(name)));
  }
  TXMLDocument doc;
};

TEST_F(DomTest, NodeKindsHaveTheirNumbersNamesAndClasses) {
  // None of these nodes enters the tree, so the array has to own them. Rows are paired by index
  // with the table below: a new kind needs an entry at the same place in both, because the loop
  // runs over the length of this array alone.
  std::unique_ptr<TDOMNode> nodes[] = {
      std::unique_ptr<TDOMNode>(doc.CreateElement("tag")),
      std::unique_ptr<TDOMNode>(doc.CreateAttribute("attr")),
      std::unique_ptr<TDOMNode>(doc.CreateTextNode("x")),
      std::unique_ptr<TDOMNode>(doc.CreateCDATASection("x")),
      std::unique_ptr<TDOMNode>(doc.CreateEntityReference("ent")),
      std::unique_ptr<TDOMNode>(doc.CreateEntity("ent")),
      std::unique_ptr<TDOMNode>(doc.CreateProcessingInstruction("target", "data")),
      std::unique_ptr<TDOMNode>(doc.CreateComment("x")),
  };
  const struct {
    int type;
    const char* name;
    const char* cls;
  } expected[] = {
      {1, "tag", "TDOMElement"},
      {2, "attr", "TDOMAttr"},
      {3, "#text", "TDOMText"},
      {4, "#cdata-section", "TDOMCDATASection"},
      {5, "ent", "TDOMEntityReference"},
      {6, "ent", "TDOMEntity"},
      {7, "target", "TDOMProcessingInstruction"},
      {8, "#comment", "TDOMComment"},
  };
  for (std::size_t i = 0; i < std::size(nodes); ++i) {
    // Puts the class name into any failure message, as the checks in the loop share their lines
    // across all eight kinds.
    SCOPED_TRACE(expected[i].cls);
    EXPECT_EQ(nodes[i]->NodeType(), expected[i].type);
    EXPECT_EQ(nodes[i]->NodeName(), expected[i].name);
    EXPECT_STREQ(nodes[i]->ClassName(), expected[i].cls);
    // A node belongs to its document from the moment it is made, although it has no parent until
    // it is inserted.
    EXPECT_EQ(nodes[i]->OwnerDocument(), &doc);
    EXPECT_EQ(nodes[i]->ParentNode(), nullptr);
  }
  // Index 6 is the processing instruction: its target serves as the name and its data as the
  // value.
  EXPECT_EQ(nodes[6]->NodeValue(), "data");
  EXPECT_EQ(doc.NodeType(), 9);
  EXPECT_EQ(doc.NodeName(), "#document");
  EXPECT_EQ(doc.OwnerDocument(), &doc);
  // Lives on the stack and is never handed to the document, so it is destroyed here and not by the
  // tree.
  TDOMDocumentType type(&doc, "root");
  EXPECT_EQ(type.NodeType(), 10);
  EXPECT_EQ(type.NodeName(), "root");
}

TEST_F(DomTest, DocumentElementIsTheFirstElementChild) {
  EXPECT_EQ(doc.DocumentElement(), nullptr);
  // A comment comes first so that taking simply the first child would give the wrong answer.
  doc.AppendChild(doc.CreateComment("c"));
  TDOMElement* first = Add(&doc, "first");
  Add(&doc, "second");  // a document takes any number of elements
  EXPECT_EQ(doc.DocumentElement(), first);
}

TEST_F(DomTest, FindChildNamedLooksAtChildrenOnlyAndMatchesCase) {
  TDOMElement* root = Add(&doc, "root");
  // The text reads "Page" but the node's name is "#text", so a search for "Page" has to pass over
  // it and find the element behind it.
  root->AppendChild(doc.CreateTextNode("Page"));
  TDOMElement* page = Add(root, "Page");
  Add(page, "Item");
  EXPECT_EQ(root->FindChildNamed("Page"), page);
  EXPECT_EQ(root->FindChildNamed("page"), nullptr);
  // Item is a grandchild of root, and the search does not go down into Page.
  EXPECT_EQ(root->FindChildNamed("Item"), nullptr);
  // The match is on the node name whatever the kind, so a text child can be found too.
  EXPECT_EQ(root->FindChildNamed("#text"), root->FirstChild());
  EXPECT_EQ(page->FirstChild()->FindChildNamed("Item"), nullptr);
}

TEST_F(DomTest, AttributesKeepInsertionOrder) {
  TDOMElement* e = Add(&doc, "e");
  // A missing attribute and one set to an empty value both read as "", so GetAttribute alone
  // cannot tell them apart.
  EXPECT_EQ(e->GetAttribute("missing"), "");
  e->SetAttribute("b", "1");
  e->SetAttribute("a", "");
  e->SetAttribute("c", "3");
  // Setting an existing name changes the value and keeps the position: the order stays b, a, c and
  // does not become a, c, b.
  e->SetAttribute("b", "two");
  EXPECT_EQ(AttributeNames(e), "b,a,c");
  EXPECT_EQ(e->GetAttribute("b"), "two");
  EXPECT_EQ(e->GetAttribute("a"), "");
  EXPECT_EQ(e->GetAttribute("B"), "");
  auto* b = static_cast<TDOMAttr*>(e->Attributes()->Item(0));
  EXPECT_TRUE(b->Specified());
  EXPECT_EQ(b->OwnerMap(), nullptr);  // SetAttribute does not go through SetNamedItem
  EXPECT_EQ(Names(b), "#text");       // the old text child was replaced, not added to
  // With three attributes the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(e->Attributes()->Item(3), EListError);
  EXPECT_THROW(e->Attributes()->Item(-1), EListError);
}

TEST_F(DomTest, AttributeValueWritesEntityReferencesOut) {
  std::unique_ptr<TDOMAttr> attr(doc.CreateAttribute("a"));
  EXPECT_EQ(attr->NodeValue(), "");
  attr->AppendChild(doc.CreateTextNode("a"));
  attr->AppendChild(doc.CreateEntityReference("amp"));
  attr->AppendChild(doc.CreateTextNode("b"));
  // The value is joined from the children in order: text "a", the reference written as "&amp;",
  // then text "b".
  EXPECT_EQ(attr->NodeValue(), "a&amp;b");
  attr->SetNodeValue("x");  // replaces the first child only
  EXPECT_EQ(attr->NodeValue(), "x&amp;b");
}

// The view gives the bytes GetAttribute copies, however the value is kept: in the map,
// in an attribute node's one text, or across several children.
TEST_F(DomTest, AttributeViewGivesTheValueInEveryForm) {
  TDOMElement* e = Add(&doc, "e");
  e->SetAttribute("kept", "in the map");
  TDOMAttr* one = doc.CreateAttribute("one");
  one->SetNodeValue("one text");
  // SetNamedItem hands back the attribute it displaced, and the caller has to delete that one. The
  // name is new here, so the result is null and the temporary unique_ptr deletes nothing.
  std::unique_ptr<TDOMNode>(e->Attributes()->SetNamedItem(one));
  TDOMAttr* several = doc.CreateAttribute("several");
  several->AppendChild(doc.CreateTextNode("a"));
  several->AppendChild(doc.CreateEntityReference("amp"));
  several->AppendChild(doc.CreateTextNode("b"));
  std::unique_ptr<TDOMNode>(e->Attributes()->SetNamedItem(several));
  for (const char* name : {"kept", "one", "several", "missing"})
    EXPECT_EQ(e->AttributeView(name), e->GetAttribute(name)) << name;
  EXPECT_EQ(e->AttributeView("several"), "a&amp;b");
  static_cast<TDOMText*>(several->LastChild())->AppendData("cd");  // asked again: joined anew
  EXPECT_EQ(e->AttributeView("several"), "a&amp;bcd");
  // Only the first of the three children, "a", gives way to "x"; the reference and the grown text
  // "bcd" stay behind it.
  e->SetAttribute("several", "x");
  EXPECT_EQ(e->AttributeView("several"), "x&amp;bcd");
}

TEST_F(DomTest, SetNamedItemReplacesInPlaceAndGuardsOwnership) {
  TDOMElement* e = Add(&doc, "e");
  TDOMNamedNodeMap* map = e->Attributes();
  EXPECT_EQ(map->SetNamedItem(doc.CreateAttribute("a")), nullptr);
  EXPECT_EQ(map->SetNamedItem(doc.CreateAttribute("b")), nullptr);
  TDOMAttr* second = doc.CreateAttribute("a");
  second->SetNodeValue("2");
  // The displaced attribute leaves the map and now belongs to the caller, while the map owns the
  // new one. The new one takes over the old slot, so the order is still a, b.
  std::unique_ptr<TDOMNode> replaced(map->SetNamedItem(second));
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(static_cast<TDOMAttr*>(replaced.get())->OwnerMap(), nullptr);
  EXPECT_EQ(second->OwnerMap(), map);
  EXPECT_EQ(AttributeNames(e), "a,b");
  EXPECT_EQ(e->GetAttribute("a"), "2");

  // Written as a try block and not as EXPECT_THROW because the code and the message are checked as
  // well. FAIL leaves the test at once if nothing is thrown.
  try {
    map->SetNamedItem(second);
    FAIL();
  } catch (const EDOMInUseAttribute& error) {
    EXPECT_EQ(error.Code(), 10);
    EXPECT_EQ(error.Message(), "EDOMInUseAttribute in NamedNodeMap.SetNamedItem");
  }
  e->SetAttribute("c", "3");  // held by the map, though without OwnerMap
  EXPECT_THROW(map->SetNamedItem(map->Item(2)), EDOMInUseAttribute);
  TXMLDocument other;
  // A refused attribute stays with the caller, so the unique_ptr still deletes it. It is declared
  // after its document and therefore goes first.
  std::unique_ptr<TDOMAttr> foreign(other.CreateAttribute("f"));
  EXPECT_THROW(map->SetNamedItem(foreign.get()), EDOMWrongDocument);
  // Counts a, b and c: none of the refused calls added or removed an entry.
  EXPECT_EQ(map->Length(), 3);
}

TEST_F(DomTest, AppendChildRefusesCyclesAndChangesNothing) {
  TDOMElement* root = Add(&doc, "root");
  TDOMElement* a = Add(root, "a");
  TDOMElement* b = Add(a, "b");
  // Two kinds of loop are tried: a placed under its own child b, and a placed under itself.
  for (TDOMNode* target : {static_cast<TDOMNode*>(b), static_cast<TDOMNode*>(a)}) {
    try {
      target->AppendChild(a);
      FAIL();
    } catch (const EDOMHierarchyRequest& error) {
      EXPECT_EQ(error.Code(), 3);
      EXPECT_EQ(error.Message(), "EDOMHierarchyRequest in ParentNode.AppendChild (cycle in tree)");
    }
  }
  // The refusal has to come before a is unlinked from root; otherwise the failed call would leave
  // a outside the tree.
  EXPECT_EQ(Names(root), "a");
  EXPECT_EQ(Names(a), "b");
  EXPECT_EQ(b->ParentNode(), a);
  EXPECT_THROW(a->AppendChild(&doc), EDOMHierarchyRequest);
}

TEST_F(DomTest, AppendChildMovesAnExistingChildToTheEnd) {
  TDOMElement* root = Add(&doc, "root");
  TDOMElement* a = Add(root, "a");
  Add(root, "b");
  Add(root, "c");
  root->AppendChild(a);
  EXPECT_EQ(Names(root), "b,c,a");
  // Here a is already the last child, so unlinking it and linking it again must give the same
  // list.
  root->AppendChild(a);
  EXPECT_EQ(Names(root), "b,c,a");
}

TEST_F(DomTest, InsertingANodeFromAnotherParentTakesItOutThereFirst) {
  TDOMElement* one = Add(&doc, "one");
  TDOMElement* two = Add(&doc, "two");
  TDOMElement* x = Add(one, "x");
  Add(one, "y");
  TDOMElement* z = Add(two, "z");
  two->AppendChild(x);
  EXPECT_EQ(Names(one), "y");
  EXPECT_EQ(Names(two), "z,x");
  // The moved node was the first child of its old parent and becomes the first child of the new
  // one, so the head links on both sides have to change.
  one->InsertBefore(z, one->FirstChild());
  EXPECT_EQ(Names(one), "z,y");
  EXPECT_EQ(Names(two), "x");
}

TEST_F(DomTest, InsertBeforeLinksInFrontOfTheReference) {
  TDOMElement* root = Add(&doc, "root");
  TDOMElement* b = Add(root, "b");
  root->InsertBefore(doc.CreateElement("a"), b);
  // A null reference means the end of the list, as with AppendChild.
  root->InsertBefore(doc.CreateElement("c"), nullptr);
  root->InsertBefore(doc.CreateElement("bb"), root->LastChild());
  EXPECT_EQ(Names(root), "a,b,bb,c");
  // The node is its own reference: unlinking it first would lose the place to insert at, so this
  // has to leave the list alone.
  root->InsertBefore(b, b);
  EXPECT_EQ(Names(root), "a,b,bb,c");

  std::unique_ptr<TDOMElement> loose(doc.CreateElement("loose"));
  TDOMElement* other = Add(&doc, "other");
  try {
    // The reference must be a child of the node the call is made on. Here other is a sibling of
    // root, so the call is refused and loose stays with its unique_ptr.
    root->InsertBefore(loose.get(), other);
    FAIL();
  } catch (const EDOMHierarchyRequest& error) {
    EXPECT_EQ(error.Message(), "EDOMHierarchyRequest in ParentNode.InsertBefore");
  }
  TXMLDocument foreign;
  std::unique_ptr<TDOMElement> stranger(foreign.CreateElement("s"));
  EXPECT_THROW(root->InsertBefore(stranger.get(), b), EDOMWrongDocument);
  // An ancestor below its descendant would make a loop.
  EXPECT_THROW(b->InsertBefore(root, nullptr), EDOMHierarchyRequest);
  TDOMElement* inner = Add(b, "inner");
  // The loop check has to hold with a real reference as well as with null.
  EXPECT_THROW(b->InsertBefore(root, inner), EDOMHierarchyRequest);
  EXPECT_EQ(Names(root), "a,b,bb,c");
}

TEST_F(DomTest, RemovedAndReplacedChildrenAreDestroyed) {
  TDOMElement* root = Add(&doc, "root");
  bool removed = false, replaced = false, kept = false;
  TDOMNode* first = root->AppendChild(new TrackedText(&doc, &removed));
  TDOMNode* second = root->AppendChild(new TrackedText(&doc, &replaced));
  root->AppendChild(new TrackedText(&doc, &kept));
  // RemoveChild deletes the node instead of handing it back, so first must not be used after this
  // line.
  root->RemoveChild(first);
  EXPECT_TRUE(removed);
  TDOMNode* fresh = doc.CreateElement("fresh");
  // The result is the new child, where the W3C DOM gives the old one; the old child has been
  // deleted by the time the call returns.
  EXPECT_EQ(root->ReplaceChild(fresh, second), fresh);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Names(root), "fresh,#text");
  EXPECT_EQ(root->ReplaceChild(fresh, fresh), fresh);  // by itself: nothing happens
  EXPECT_EQ(Names(root), "fresh,#text");
  EXPECT_FALSE(kept);

  std::unique_ptr<TDOMElement> loose(doc.CreateElement("loose"));
  try {
    // A node that is not a child is refused and not deleted, so the unique_ptr still owns it.
    root->RemoveChild(loose.get());
    FAIL();
  } catch (const EDOMHierarchyRequest& error) {
    EXPECT_EQ(error.Message(), "EDOMHierarchyRequest in ParentNode.RemoveChild");
  }
}

// A node made on the heap may sit anywhere below the document's own nodes, in a child
// list or an attribute; the document deletes it when it goes, and only it.
TEST(DomRelease, NodesMadeOnTheHeapAreDeletedWithTheTree) {
  // The flags stand outside the inner block so that they can be read after the document is gone.
  // This is also why the test makes its own document: the fixture's would outlive the test body.
  bool inElement = false, inAttribute = false, removed = false;
  {
    TXMLDocument doc;
    TDOMElement* root = static_cast<TDOMElement*>(doc.AppendChild(doc.CreateElement("root")));
    TDOMElement* item = static_cast<TDOMElement*>(root->AppendChild(doc.CreateElement("item")));
    item->AppendChild(new TrackedText(&doc, &inElement));
    item->SetAttribute("password", "secret");
    TDOMNode* attr = item->Attributes()->Item(0);
    attr->AppendChild(new TrackedText(&doc, &inAttribute));
    // SetAttribute gave the first child "secret" and the tracked node adds its "t".
    EXPECT_EQ(attr->NodeValue(), "secrett");
    TDOMNode* gone = root->AppendChild(new TrackedText(&doc, &removed));
    root->RemoveChild(gone);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(inElement);
  }
  EXPECT_TRUE(inElement);
  EXPECT_TRUE(inAttribute);
}

// An attribute given its value by SetAttribute reads and changes as one with a text child.
TEST_F(DomTest, AnAttributesOneTextBehavesAsAChild) {
  TDOMElement* e = Add(&doc, "e");
  e->SetAttribute("a", "first");
  TDOMAttr* attr = static_cast<TDOMAttr*>(e->Attributes()->Item(0));
  EXPECT_TRUE(attr->Specified());
  EXPECT_TRUE(attr->HasChildNodes());
  // The copy is taken before attr is asked for its first child, so cloning is tried on the
  // attribute just as SetAttribute left it.
  std::unique_ptr<TDOMNode> copy(attr->CloneNode(true));
  ASSERT_NE(copy->FirstChild(), nullptr);
  EXPECT_EQ(copy->FirstChild()->NodeValue(), "first");
  // First and last being the same node shows that the copy has exactly one child.
  EXPECT_EQ(copy->FirstChild(), copy->LastChild());

  TDOMNode* text = attr->FirstChild();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->NodeType(), TEXT_NODE);
  EXPECT_EQ(text->NodeValue(), "first");
  EXPECT_EQ(text->ParentNode(), attr);
  EXPECT_EQ(attr->FirstChild(), text);  // made once
  attr->AppendChild(doc.CreateEntityReference("amp"));
  EXPECT_EQ(attr->NodeValue(), "first&amp;");
  e->SetAttribute("a", "second");  // replaces the first child only
  EXPECT_EQ(attr->NodeValue(), "second&amp;");
  // Asked anew through attr and not through text, which points to the child that was there before
  // the value was replaced.
  EXPECT_NE(attr->FirstChild()->NodeValue(), "first");
  EXPECT_EQ(e->GetAttribute("a"), "second&amp;");
}

// Nodes keep their names and texts in their own document's pages: they cannot enter
// another document, whichever door they try.
TEST_F(DomTest, NodesOfAnotherDocumentAreRefusedEverywhere) {
  TDOMElement* e = Add(&doc, "e");
  e->SetAttribute("a", "1");
  TXMLDocument other;
  std::unique_ptr<TDOMAttr> foreign(other.CreateAttribute("a"));
  EXPECT_THROW(e->Attributes()->SetItem(0, foreign.get()), EDOMWrongDocument);
  EXPECT_THROW(e->Attributes()->SetNamedItem(foreign.get()), EDOMWrongDocument);
  // As with the attribute above, the refused type stays with the test, which deletes it before its
  // document goes.
  std::unique_ptr<TDOMDocumentType> type(new TXMLReaderDocumentType(&other, "r"));
  EXPECT_THROW(doc.SetDocType(type.get()), EDOMWrongDocument);
  EXPECT_EQ(doc.DocType(), nullptr);
  EXPECT_EQ(e->GetAttribute("a"), "1");
  std::unique_ptr<TDOMNode> copy(e->CloneNode(true, &other));  // copies are made there
  EXPECT_EQ(copy->OwnerDocument(), &other);
  EXPECT_EQ(static_cast<TDOMElement*>(copy.get())->GetAttribute("a"), "1");
}

TEST_F(DomTest, NodesWithoutChildrenRefuseChildOperations) {
  TDOMElement* root = Add(&doc, "root");
  TDOMNode* text = root->AppendChild(doc.CreateTextNode("t"));
  std::unique_ptr<TDOMElement> child(doc.CreateElement("c"));
  // The situation string is also the end of the expected message, so each row checks that the
  // error names the very method that was called.
  const struct {
    const char* situation;
    std::function<void()> call;
  } cases[] = {
      {"Node.AppendChild", [&] { text->AppendChild(child.get()); }},
      {"Node.InsertBefore", [&] { text->InsertBefore(child.get(), nullptr); }},
      {"Node.ReplaceChild", [&] { text->ReplaceChild(child.get(), nullptr); }},
      {"Node.RemoveChild", [&] { text->RemoveChild(child.get()); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.situation;
    } catch (const EDOMHierarchyRequest& error) {
      EXPECT_EQ(error.Message(), std::string("EDOMHierarchyRequest in ") + c.situation);
    }
  }
  EXPECT_FALSE(text->HasChildNodes());
  EXPECT_EQ(text->FirstChild(), nullptr);
}

TEST_F(DomTest, AnAttributeHeldByAMapCannotAlsoBeAChild) {
  TDOMElement* e = Add(&doc, "e");
  e->SetAttribute("a", "1");
  // This attribute has no OwnerMap, since SetAttribute made it, yet it must still count as in use;
  // otherwise the map and the child list would both hold it.
  EXPECT_THROW(e->AppendChild(e->Attributes()->Item(0)), EDOMInUseAttribute);
  EXPECT_FALSE(e->HasChildNodes());
}

TEST_F(DomTest, CloneCopiesElementsDeeplyIntoTheGivenDocument) {
  TDOMElement* root = Add(&doc, "root");
  root->SetAttribute("x", "1");
  root->SetAttribute("y", "a\"b");
  TDOMElement* child = Add(root, "child");
  child->AppendChild(doc.CreateTextNode("text"));
  root->AppendChild(doc.CreateComment("note"));
  root->AppendChild(doc.CreateCDATASection("raw"));

  TXMLDocument other;
  // The copy belongs to the caller. It is declared after the document it lives in, so it is
  // deleted first.
  std::unique_ptr<TDOMNode> deep(root->CloneNode(true, &other));
  EXPECT_EQ(deep->OwnerDocument(), &other);
  EXPECT_EQ(testing::TreeDifference(*root, *deep), "");
  // Looks two levels down, because the given document has to be passed on to every nested copy and
  // not just to the top node.
  EXPECT_EQ(deep->FirstChild()->FirstChild()->OwnerDocument(), &other);
  EXPECT_STREQ(deep->LastChild()->ClassName(), "TDOMCDATASection");

  // Without a document argument the copy stays in the node's own document. A shallow copy drops
  // the children but keeps the attributes.
  std::unique_ptr<TDOMNode> shallow(root->CloneNode(false));
  EXPECT_EQ(shallow->OwnerDocument(), &doc);
  EXPECT_FALSE(shallow->HasChildNodes());
  EXPECT_EQ(static_cast<TDOMElement*>(shallow.get())->GetAttribute("y"), "a\"b");
}

TEST_F(DomTest, CloneOfOtherKindsFailsNamingTheClass) {
  TDOMElement* root = Add(&doc, "root");
  root->AppendChild(doc.CreateEntityReference("e"));
  std::unique_ptr<TDOMEntity> entity(doc.CreateEntity("e"));
  std::unique_ptr<TDOMProcessingInstruction> pi(doc.CreateProcessingInstruction("t", "d"));
  const struct {
    TDOMNode* node;
    const char* cls;
  } cases[] = {
      {&doc, "TXMLDocument"},
      {entity.get(), "TDOMEntity"},
      {root->FirstChild(), "TDOMEntityReference"},
      {pi.get(), "TDOMProcessingInstruction"},
      {root, "TDOMEntityReference"},  // a deep copy meets the reference and gives up
  };
  for (const auto& c : cases) {
    try {
      // The delete matters only if no error comes: a copy returned by mistake would then not leak.
      delete c.node->CloneNode(true);
      ADD_FAILURE() << c.cls;
    } catch (const EDOMNotSupported& error) {
      EXPECT_EQ(error.Code(), 9);
      EXPECT_EQ(error.Message(), std::string("EDOMNotSupported in CloneNode not implemented for ") + c.cls);
    }
  }
}

TEST_F(DomTest, OnlyTheXmlDocumentCreatesCdataPiAndReferences) {
  // The base document class refuses the three calls below, while the XML document used by the
  // other tests supports them.
  TDOMDocument plain;
  const struct {
    const char* situation;
    std::function<void()> call;
  } cases[] = {
      {"DOMDocument.CreateCDATASection", [&] { plain.CreateCDATASection("x"); }},
      {"DOMDocument.CreateProcessingInstruction", [&] { plain.CreateProcessingInstruction("t", "d"); }},
      {"DOMDocument.CreateEntityReference", [&] { plain.CreateEntityReference("e"); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.situation;
    } catch (const EDOMNotSupported& error) {
      EXPECT_EQ(error.Message(), std::string("EDOMNotSupported in ") + c.situation);
    }
  }
  // The other side of the rule: the XML document makes the section, and its value keeps the "<"
  // unescaped.
  std::unique_ptr<TDOMCDATASection> cdata(doc.CreateCDATASection("x<y"));
  EXPECT_EQ(cdata->NodeValue(), "x<y");
}

TEST_F(DomTest, InsertDataTakesOffsetsUpToTheLength) {
  std::unique_ptr<TDOMText> text(doc.CreateTextNode("ace"));
  // From "ace" the steps give "abce", ">abce", ">abce!" and at last ">abce!?". An offset equal to
  // the length is allowed and appends.
  text->InsertData(1, "b");
  text->InsertData(0, ">");
  text->InsertData(text->Length(), "!");
  text->AppendData("?");
  EXPECT_EQ(text->Data(), ">abce!?");
  // The text is now 7 long, so 7 would still be accepted, while -1 and 8 are the nearest offsets
  // outside the range.
  for (int offset : {-1, text->Length() + 1}) {
    try {
      text->InsertData(offset, "x");
      FAIL();
    } catch (const EDOMIndexSize& error) {
      EXPECT_EQ(error.Code(), 1);
      EXPECT_EQ(error.Message(), "EDOMIndexSize in CharacterData.InsertData");
    }
  }
  EXPECT_EQ(text->Data(), ">abce!?");
}

TEST_F(DomTest, RefCountedListsReleaseThemselves) {
  TDOMElement* root = Add(&doc, "root");
  Add(root, "a");
  root->AppendChild(doc.CreateTextNode("t"));
  Add(root, "a");
  TDOMNodeList* all = root->ChildNodes();
  // A list from ChildNodes starts with one reference that belongs to the caller, who has to
  // release it.
  EXPECT_EQ(all->RefCount(), 1);
  EXPECT_EQ(all->Count(), 3);
  EXPECT_EQ(all->Item(1), root->FirstChild()->NextSibling());
  // Past the end a node list gives null, unlike the attribute map, which throws EListError.
  EXPECT_EQ(all->Item(3), nullptr);
  EXPECT_EQ(all->AddRef(), 2);
  EXPECT_EQ(all->Release(), 1);
  EXPECT_EQ(all->Release(), 0);  // destroyed; LSan would report it otherwise
  // This one is on the stack and goes with its scope, so Release is not called on it. The name
  // filter skips the text between the two elements, which makes the last child item 1.
  TDOMNodeList named(root, "a");
  EXPECT_EQ(named.Count(), 2);
  EXPECT_EQ(named.Item(1), root->LastChild());
}

TEST_F(DomTest, TheDocumentOwnsItsDocumentType) {
  // The document takes over the raw pointer, so the test must not delete it.
  doc.SetDocType(new TXMLReaderDocumentType(&doc, "root"));
  ASSERT_NE(doc.DocType(), nullptr);
  EXPECT_EQ(doc.DocType()->NodeName(), "root");
  // The type is kept beside the child list and not in it, and AppendChild refuses to put it there.
  EXPECT_FALSE(doc.HasChildNodes());
  std::unique_ptr<TDOMNode> copy(doc.DocType()->CloneNode(false));
  EXPECT_STREQ(copy->ClassName(), "TXMLReaderDocumentType");
  EXPECT_THROW(doc.AppendChild(doc.DocType()), EDOMHierarchyRequest);
}

}  // namespace
}  // namespace tn
