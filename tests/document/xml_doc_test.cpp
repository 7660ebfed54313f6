/*
 * Checks how TnXMLDocClass makes, replaces and drops its Tree, and how pages and items are added,
 * found and counted in it. Some tests grow the tree through the class's own methods; others parse
 * a short text with ReadXmlText and assign the result to Tree, to get comments and foreign
 * elements among the pages and items.
 */
#include <gtest/gtest.h>

#include "storage/schema.h"
#include "document/xml_doc.h"
#include "xml/xml_read.h"

namespace tn {
namespace {

TEST(TnXMLDoc, StartsWithoutFileTreeOrEncryption) {
  TnXMLDocClass doc;
  EXPECT_FALSE(doc.Encrypted);
  EXPECT_FALSE(doc.Keys().HasPassphrase());
  EXPECT_EQ(doc.EncryptedFormat, KeyRingFormat::Strong);  // what a new key ring gets
  EXPECT_EQ(doc.GetFileName(), "");
  EXPECT_EQ(doc.FieldCount(), 9);
  EXPECT_EQ(doc.Tree, nullptr);
  EXPECT_EQ(doc.FirstPage(), nullptr);
}

TEST(TnXMLDoc, NewTreeHoldsAnEmptyRootAndFreeTreeDropsIt) {
  TnXMLDocClass doc;
  doc.NewTree();
  ASSERT_NE(doc.Tree, nullptr);
  TDOMElement* root = doc.Tree->DocumentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->NodeName(), "TresnikData");
  EXPECT_FALSE(root->HasChildNodes());
  // The root is the document's sole child: no comment or other node stands beside it.
  EXPECT_EQ(doc.Tree->FirstChild(), doc.Tree->LastChild());
  EXPECT_EQ(doc.Tree->DeclaredVersion, "");
  EXPECT_EQ(doc.Tree->DeclaredEncoding, "");
  // Gives the next NewTree something to drop, else finding no page afterwards would prove nothing.
  doc.AddPage("p", "");
  doc.NewTree();  // a fresh one, the old one released
  EXPECT_EQ(doc.FirstPage(), nullptr);
  doc.FreeTree();
  EXPECT_EQ(doc.Tree, nullptr);
}

TEST(TnXMLDoc, PrepareSaveNeedsAFileName) {
  TnXMLDocClass doc;
  // Without a name it fails before it makes a tree.
  EXPECT_FALSE(doc.PrepareSave());
  EXPECT_EQ(doc.Tree, nullptr);
  doc.AssignFileName("/tmp/keys.crp");
  EXPECT_EQ(doc.GetFileName(), "/tmp/keys.crp");
  ASSERT_NE(doc.Tree, nullptr);
  TDOMElement* page = doc.AddPage("kept", "");
  EXPECT_TRUE(doc.PrepareSave());  // the tree AssignFileName left is reused
  EXPECT_EQ(doc.FirstPage(), page);
  // The file name outlives the tree, so PrepareSave succeeds again and makes a new tree.
  doc.FreeTree();
  EXPECT_TRUE(doc.PrepareSave());
  EXPECT_NE(doc.Tree, nullptr);
}

TEST(TnXMLDoc, AddPageWritesNameBeforeInfoAndAppendsInOrder) {
  TnXMLDocClass doc;
  // No NewTree call is needed first: AddPage makes the tree when there is none.
  TDOMElement* first = doc.AddPage("Mail", "");
  TDOMElement* second = doc.AddPage("Bank", "money");
  EXPECT_EQ(doc.FirstPage(), first);
  EXPECT_EQ(first->NextSibling(), second);
  EXPECT_EQ(first->Attributes()->Item(0)->NodeName(), "name");
  EXPECT_EQ(first->Attributes()->Item(1)->NodeName(), "info");
  EXPECT_EQ(first->Attributes()->Length(), 2);  // an empty info is still an attribute
  EXPECT_EQ(second->GetAttribute("info"), "money");
  TDOMElement* item = doc.AddChildElement(second, schema::Item);
  EXPECT_EQ(item->ParentNode(), second);
  EXPECT_EQ(item->NodeName(), "Item");
}

// Once the first Item is found, each sibling from there on counts, whatever its kind: Item,
// comment and Other give 3, while an Other in front of the only Item is passed over and gives 1.
TEST(TnXMLDoc, CountItemsCountsFromTheFirstItemToTheEnd) {
  const struct {
    const char* page;
    int count;
  } cases[] = {
      {"<Page/>", 0},
      {"<Page><Style/></Page>", 0},
      {"<Page><Style/><Item/><Item/></Page>", 2},
      {"<Page><Style/><Item/><!--c--><Other/></Page>", 3},
      {"<Page><Other/><Item/></Page>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    TnXMLDocClass doc;
    doc.Tree = ReadXmlText(std::string("<TresnikData>") + c.page + "</TresnikData>", "<Stream>");
    EXPECT_EQ(doc.CountItems(doc.FirstPage()), c.count);
  }
  TnXMLDocClass doc;
  // A null page yields 1, so the count alone does not tell it from a page with one item.
  EXPECT_EQ(doc.CountItems(nullptr), 1);
}

TEST(TnXMLDoc, FirstPageLooksUnderTheDocumentElement) {
  TnXMLDocClass doc;
  doc.Tree = ReadXmlText("<!--x--><TresnikData><Other/><Page name=\"p\"/></TresnikData>", "<Stream>");
  ASSERT_NE(doc.FirstPage(), nullptr);
  EXPECT_EQ(doc.FirstPage()->GetAttribute("name"), "p");
  // The search starts at the root's children, so a Page that is itself the root is not found.
  doc.Tree = ReadXmlText("<Page/>", "<Stream>");
  EXPECT_EQ(doc.FirstPage(), nullptr);
}

}  // namespace
}  // namespace tn
