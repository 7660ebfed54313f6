/*
 * Builds a one-page key ring through the document's own calls, writes it out and compares the text
 * byte for byte with a literal. The same text is then parsed, and the new tree is compared with
 * the built one, written again and finally queried through a second document. A separate test
 * covers a root without pages.
 */
#include <gtest/gtest.h>

#include "../xml/tree_equal.h"
#include "storage/fields.h"
#include "storage/schema.h"
#include "document/xml_doc.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace tn {
namespace {

// The example key ring: one page, one record.
const char exampleText[] =
    "<?xml version=\"1.0\"?>\n"
    "<TresnikData>\n"
    "  <Page name=\"Mail\" info=\"Mail accounts\">\n"
    "    <Style Application=\"\">\n"
    "      <ColumnStyle>\n"
    "        <Column name=\"user\" order=\"3\" disp=\"TRUE\"/>\n"
    "        <Column name=\"password\" order=\"4\" disp=\"TRUE\"/>\n"
    "        <Column name=\"URL\" order=\"5\" disp=\"TRUE\"/>\n"
    "        <Column name=\"serial_number\" order=\"6\" disp=\"FALSE\"/>\n"
    "        <Column name=\"memo\" order=\"7\" disp=\"FALSE\"/>\n"
    "        <Column name=\"last_update\" order=\"8\" disp=\"TRUE\"/>\n"
    "        <Column name=\"expiry_date\" order=\"9\" disp=\"TRUE\"/>\n"
    "      </ColumnStyle>\n"
    "    </Style>\n"
    "    <Item icon=\"C:\\ICONS\\MAIL.ICO\" description=\"Mail\" user=\"user1\" memo=\"Home &amp; work\" "
    "last_update=\"2006/01/31\" expiry_date=\"2006/12/31\" ExpireCheck=\"FALSE\"/>\n"
    "  </Page>\n"
    "</TresnikData>\n";

// The calls follow the order in which elements and attributes stand in exampleText; the two have
// to be changed together, because the comparison is byte for byte.
void BuildExample(TnXMLDocClass& doc) {
  TDOMElement* page = doc.AddPage("Mail", "Mail accounts");
  TDOMElement* style = doc.AddChildElement(page, schema::Style);
  style->SetAttribute(schema::AttrApplication, "");
  TDOMElement* columns = doc.AddChildElement(style, schema::ColumnStyle);
  // Indexed from FirstColumnOrder, not by the order itself: order 3 (user) reads shown[0], and
  // order 6 (serial_number) reads shown[3], which is false and gives disp="FALSE". It needs one
  // entry for every order up to LastColumnOrder.
  const bool shown[] = {true, true, true, false, false, true, true};
  for (int order = schema::FirstColumnOrder; order <= schema::LastColumnOrder; ++order) {
    TDOMElement* column = doc.AddChildElement(columns, schema::Column);
    column->SetAttribute(schema::AttrName, std::string(FieldAttributeName(order)));
    column->SetAttribute(schema::AttrOrder, std::to_string(order));
    column->SetAttribute(schema::AttrDisp,
                         shown[order - schema::FirstColumnOrder] ? schema::ValueTrue : schema::ValueFalse);
  }
  TDOMElement* item = doc.AddChildElement(page, schema::Item);
  const struct {
    int field;
    const char* value;
  } values[] = {
      {FieldIcon, "C:\\ICONS\\MAIL.ICO"}, {FieldDescription, "Mail"},      {FieldUser, "user1"},
      {FieldMemo, "Home & work"},         {FieldLastUpdate, "2006/01/31"}, {FieldExpiryDate, "2006/12/31"},
  };
  // Values go in unescaped; the writer turns "Home & work" into "Home &amp; work".
  for (const auto& v : values) item->SetAttribute(FieldAttributeName(v.field), v.value);
  item->SetAttribute(schema::AttrExpireCheck, schema::ValueFalse);
}

TEST(KeyRingExample, ComesOutByteForByteAndReadsBackEqual) {
  TnXMLDocClass doc;
  doc.AssignFileName("keys.xml");
  ASSERT_TRUE(doc.PrepareSave());
  BuildExample(doc);
  const std::string text = WriteXmlText(*doc.Tree);
  EXPECT_EQ(text, exampleText);

  auto back = ReadXmlText(text, "<Stream>");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(testing::TreeDifference(*doc.Tree, *back), "");
  EXPECT_EQ(WriteXmlText(*back), exampleText);

  // The record reads back through the page as the loader will see it.
  TnXMLDocClass loaded;
  // The parsed tree passes to loaded here, so the comparisons that use back have to come first.
  loaded.Tree = std::move(back);
  TDOMElement* page = loaded.FirstPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetAttribute(schema::AttrName), "Mail");
  // The page's Style child is not counted as an item.
  EXPECT_EQ(loaded.CountItems(page), 1);
  auto* item = static_cast<TDOMElement*>(page->FindChildNamed(schema::Item));
  EXPECT_EQ(item->GetAttribute("memo"), "Home & work");
  // The example sets no password: an attribute that is absent reads as an empty text.
  EXPECT_EQ(item->GetAttribute("password"), "");
}

TEST(KeyRingExample, AKeyRingWithoutPagesIsOneEmptyRoot) {
  TnXMLDocClass doc;
  doc.NewTree();
  // With no children the root is written as a single self-closing tag.
  EXPECT_EQ(WriteXmlText(*doc.Tree), "<?xml version=\"1.0\"?>\n<TresnikData/>\n");
}

}  // namespace
}  // namespace tn
