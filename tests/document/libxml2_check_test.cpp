/*
 * Builds random key rings through TnXMLDocClass, writes each with WriteXmlText and has libxml2
 * parse the text, so that an independent reader confirms the writer's escaping and structure.
 * BuildRandomKeyRing fills the tree from one generator that runs on through the rounds, and
 * ExpectSameTree compares that tree with the parsed one. The first round with a failed comparison
 * prints its text and ends the loop.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <random>

#include "storage/fields.h"
#include "storage/schema.h"
#include "document/xml_doc.h"
#include "xml/xml_write.h"

namespace tn {
namespace {

// Values hold everything a person may type except control bytes: the characters the
// writer escapes, quotes of both kinds and multi-byte UTF-8 text.
std::string RandomValue(std::mt19937& random) {
  // The piece &amp; must come back as the same five characters, which needs its ampersand escaped
  // again; copied unescaped, it would read back as a lone &.
  static const char* const pieces[] = {"a",           "<",     "Z",   "0",  " ",  "&",        "\"",
                                       "'",           ">",     "/",   "\\", "=",  ";",        "#",
                                       "%",           "&amp;", "]]>", "--", "?>", "\xc3\xbc", "\xe2\x82\xac",
                                       "\xe6\x97\xa5"};
  std::string value;
  // Counts pieces, not bytes, and 0 gives the empty value.
  const int length = std::uniform_int_distribution<int>(0, 12)(random);
  for (int i = 0; i < length; ++i)
    value += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
  return value;
}

void BuildRandomKeyRing(TnXMLDocClass& doc, std::mt19937& random) {
  doc.NewTree();
  const int pages = std::uniform_int_distribution<int>(0, 3)(random);
  for (int p = 0; p < pages; ++p) {
    TDOMElement* page = doc.AddPage(RandomValue(random), RandomValue(random));
    TDOMElement* style = doc.AddChildElement(page, schema::Style);
    style->SetAttribute(schema::AttrApplication, RandomValue(random));
    TDOMElement* columns = doc.AddChildElement(style, schema::ColumnStyle);
    for (int order = schema::FirstColumnOrder; order <= schema::LastColumnOrder; ++order) {
      TDOMElement* column = doc.AddChildElement(columns, schema::Column);
      column->SetAttribute(schema::AttrName, std::string(FieldAttributeName(order)));
      column->SetAttribute(schema::AttrOrder, std::to_string(order));
      column->SetAttribute(schema::AttrDisp, random() % 2 ? schema::ValueTrue : schema::ValueFalse);
    }
    const int items = std::uniform_int_distribution<int>(0, 5)(random);
    for (int i = 0; i < items; ++i) {
      TDOMElement* item = doc.AddChildElement(page, schema::Item);
      // Leaves out about one field in three, so items with missing attributes occur beside items
      // with empty ones.
      for (int field = FirstField; field <= LastField; ++field)
        if (random() % 3) item->SetAttribute(FieldAttributeName(field), RandomValue(random));
      if (random() % 2) item->SetAttribute(schema::AttrExpireCheck, schema::ValueFalse);
    }
  }
}

// libxml2 can return null for an empty attribute value, which must compare equal to our empty
// string.
std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// Walks both trees side by side: the same elements and attributes, in the same order,
// with the same values as libxml2 reads them.
void ExpectSameTree(const TDOMElement* ours, xmlNodePtr theirs) {
  ASSERT_NE(theirs, nullptr);
  ASSERT_EQ(ours->NodeName(), Text(theirs->name));
  xmlAttrPtr attr = theirs->properties;
  for (int i = 0; i < ours->Attributes()->Length(); ++i, attr = attr->next) {
    ASSERT_NE(attr, nullptr) << ours->NodeName();
    const TDOMNode* mine = ours->Attributes()->Item(i);
    EXPECT_EQ(mine->NodeName(), Text(attr->name));
    // The last argument has entities replaced by their text; the string is a copy that the caller
    // frees.
    xmlChar* value = xmlNodeListGetString(theirs->doc, attr->children, 1);
    EXPECT_EQ(mine->NodeValue(), Text(value)) << ours->NodeName() << "@" << mine->NodeName();
    xmlFree(value);
  }
  EXPECT_EQ(attr, nullptr);
  xmlNodePtr child = xmlFirstElementChild(theirs);
  // The cast needs a tree of elements only, as BuildRandomKeyRing makes it. If libxml2 has fewer
  // children, child is null and the recursive call reports it; if it has more, the check after the
  // loop does.
  for (const TDOMNode* c = ours->FirstChild(); c; c = c->NextSibling(), child = xmlNextElementSibling(child))
    ExpectSameTree(static_cast<const TDOMElement*>(c), child);
  EXPECT_EQ(child, nullptr);
}

TEST(Libxml2, ReadsEveryKeyRingOurWriterProducesWithTheSameValues) {
  // The fixed seed lets a failing round be repeated with the same build.
  std::mt19937 random(20061231);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    TnXMLDocClass doc;
    BuildRandomKeyRing(doc, random);
    const std::string text = WriteXmlText(*doc.Tree);
    xmlDocPtr parsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), "keys.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(parsed, nullptr) << text;
    ExpectSameTree(doc.Tree->DocumentElement(), xmlDocGetRootElement(parsed));
    xmlFreeDoc(parsed);
    if (HasFailure()) {
      ADD_FAILURE() << text;
      break;
    }
  }
  // Frees the parser's global state, so it comes after the last document is done with.
  xmlCleanupParser();
}

}  // namespace
}  // namespace tn
