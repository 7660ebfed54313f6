/*
 * Feeds XML text and streams to the reader and checks either the tree it builds or the exact error
 * it throws. Where the source does not matter, text goes in through Read, which fixes the source
 * name "<Stream>", and the checks then walk the tree from the document element. Texts that must
 * fail go through ReadError, which turns the exception into its message, so one comparison covers
 * source, line, pos and description. Tests of stream position, files and short reads call
 * ReadXmlStream themselves. The last test brings in the writer and requires text that is read and
 * written again to come out byte for byte the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/stream.h"
#include "temp_folder.h"
#include "tree_equal.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace tn {
namespace {

std::unique_ptr<TXMLDocument> Read(std::string_view text) { return ReadXmlText(text, "<Stream>"); }

// Catches EXMLReadError alone, so an exception of another type leaves the function and fails the
// calling test. "no error" stands for a text that was accepted; it equals none of the expected
// messages and so shows up as a mismatch.
std::string ReadError(std::string_view text) {
  try {
    Read(text);
  } catch (const EXMLReadError& error) {
    return error.Message();
  }
  return "no error";
}

// The pointer is borrowed from the document: doc must stay alive for as long as the element is
// used.
TDOMElement* Root(const std::unique_ptr<TXMLDocument>& doc) { return doc->DocumentElement(); }

// Walks the sibling chain, so it counts direct children and not deeper descendants. It works on a
// document, an element or an attribute alike, and gives 0 when there is no first child.
int ChildCount(const TDOMNode* node) {
  int count = 0;
  for (const TDOMNode* c = node->FirstChild(); c; c = c->NextSibling()) ++count;
  return count;
}

// The message leaves out the "In <Stream> " that the loop below puts in front. Pos counts from 1:
// in "<a/>x" the element takes 1 to 4 and the stray x is at 5. A mismatched end tag is reported
// after its name has been read, so "<a></b>" gives 7 and "<a></ab>" gives 8. As text ends at its
// first zero byte, inputs that contain one cannot be rows here and have a test of their own.
struct FailureCase {
  const char* text;
  const char* message;
};

// Every description the reader gives, with the position it gives it at.
const FailureCase failureCases[] = {
    {"<!DOCTYPE a [<!ELEMENTa EMPTY>]><a/>", "(line 1 pos 23): Expected whitespace"},
    {"<?xml version=\"1.0\" ?x", "(line 1 pos 21): Expected \"?>\", found \"?x\""},
    {"<a>", "(line 1 pos 4): Expected \"</\", found \"\""},
    {"<a/>x", "(line 1 pos 5): Text after end of document element found"},
    {"<a/>\n<b/>", "(line 2 pos 1): Text after end of document element found"},
    {"<a 1=\"x\"/>", "(line 1 pos 4): Expected letter, \"_\" or \":\" for name, found \"1\""},
    {"<a b=c/>", "(line 1 pos 6): Expected quotation marks"},
    {" <?xml version=\"1.0\"?><a/>", "(line 1 pos 4): \"<?xml\" processing instruction not allowed here"},
    {"<!--c--><?xml version=\"1.0\"?><a/>",
     "(line 1 pos 11): \"<?xml\" processing instruction not allowed here"},
    {"<a><?XmLs?></a>", "(line 1 pos 6): \"<?xml\" processing instruction not allowed here"},
    {"<?xml version=1.0?><a/>", "(line 1 pos 15): Expected single or double quotation mark"},
    {"<?xml version=\"1.0\" standalone='maybe'?><a/>", "(line 1 pos 33): Expected 'yes' or 'no'"},
    {"<?xml version=\"1.0\" standalone=\"yes'?><a/>", "(line 1 pos 33): Expected \"yes\" or \"no\""},
    {"<a b/>", "(line 1 pos 5): Expected \"=\""},
    {"<?xml version=\"1.0\" encoding\"x\"?><a/>", "(line 1 pos 29): Expected \"=\""},
    {"<!DOCTYPE a [<!ELEMENT a (b c)>]><a/>", "(line 1 pos 29): Expected \"|\" or \",\""},
    {"<!DOCTYPE a [<!ELEMENT a (b|c,d)>]><a/>", "(line 1 pos 30): Expected \"|\", found \",\""},
    {"<!DOCTYPE a [<!ELEMENT a FOO>]><a/>", "(line 1 pos 26): Invalid content specification"},
    {"<!DOCTYPE a [<!ATTLIST a b FOO #IMPLIED>]><a/>", "(line 1 pos 28): Invalid tokenized type"},
    {"<!DOCTYPE a [<!ENTITY % e x>]><a/>", "(line 1 pos 27): Expected entity value or external ID"},
    {"<!DOCTYPE a [<!NOTATION n x>]><a/>", "(line 1 pos 27): Expected external or public ID"},
    {"<a></b>", "(line 1 pos 7): Unmatching element end tag"},
    {"<a></ab>", "(line 1 pos 8): Unmatching element end tag"},
    {"<?xml version=\"1.0\"?>\n", "(line 2 pos 1): Expected element"},
    {"<!DOCTYPE a [<!ENTITY e x>]><a/>", "(line 1 pos 25): Expected external ID"},
    {"<?xml version=\"1.0\" encoding=\"8bit\"?><a/>", "(line 1 pos 31): Expected character (A-Z, a-z)"},
    {"<a><!--x--y--></a>", "(line 1 pos 9): Expected \"-->\", found \"--y\""},
    // Line and column: line feeds count lines; a carriage return is just a column.
    {"<a>\n<b>\n<cd 1/>", "(line 3 pos 5): Expected letter, \"_\" or \":\" for name, found \"1\""},
    {"<a>\r\n<b>\r\n<cd 1/>", "(line 3 pos 5): Expected letter, \"_\" or \":\" for name, found \"1\""},
    {"<a>\r<b>\r<cd 1/>", "(line 1 pos 13): Expected letter, \"_\" or \":\" for name, found \"1\""},
    // Constructs left open at the end of the text fail on their closing delimiter.
    {"<a b=\"x", "(line 1 pos 8): Expected \"\"\", found \"\""},
    {"<a b='x&amp;", "(line 1 pos 13): Expected \"'\", found \"\""},
    {"<a><![CDATA[x]]", "(line 1 pos 16): Expected \"]]>\", found \"\""},
    {"<a><!--x", "(line 1 pos 9): Expected \"-->\", found \"\""},
    {"<!DOCTYPE a [<!ENTITY e \"x", "(line 1 pos 27): Expected \"\"\", found \"\""},
    {"<!DOCTYPE a [<!ENTITY e SYSTEM 'x", "(line 1 pos 34): Expected \"'\", found \"\""},
    {"<a><?pi data", "(line 1 pos 13): Expected \"?>\", found \"\""},
};

TEST(ReaderFailures, EachDescriptionComesWithItsLineAndPos) {
  for (const FailureCase& c : failureCases) {
    // Names the input in the report of a failed comparison, since all rows share the one
    // EXPECT_EQ.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadError(c.text), std::string("In <Stream> ") + c.message);
  }
}

// The name given to ReadXmlStream replaces "<Stream>" in the message; the rest is what the table
// expects for "<a>".
TEST(ReaderFailures, TheSourceNameIsPartOfTheMessage) {
  TMemoryStream stream(std::string("<a>"));
  try {
    ReadXmlStream(stream, "keys.xml");
    FAIL();
  } catch (const EXMLReadError& error) {
    EXPECT_EQ(error.Message(), "In keys.xml (line 1 pos 4): Expected \"</\", found \"\"");
  }
}

// The lengths are passed explicitly because a string_view made from a plain literal would stop at
// the zero byte. "<a>x", the zero and "</a>" make 4 + 1 + 4 = 9 bytes, and the error comes at pos
// 5, on the zero itself. The note in brackets is what tells such an end from the real end of the
// text.
TEST(ReaderFailures, AZeroByteEndsTheTextAndTheMessageSaysSo) {
  EXPECT_EQ(ReadError(std::string_view("<a>x\0</a>", 9)),
            "In <Stream> (line 1 pos 5): Expected \"</\", found \"\" (the text ends at a zero byte here)");
  EXPECT_EQ(ReadError(std::string_view("<a b=\"\0\"/>", 10)),
            "In <Stream> (line 1 pos 7): Expected \"\"\", found \"\" (the text ends at a zero byte here)");
  EXPECT_EQ(ReadError(std::string_view("<a\0/>", 5)),
            "In <Stream> (line 1 pos 3): Expected letter, \"_\" or \":\" for name, found \"\" (the text ends "
            "at a zero byte here)");
  // At the real end the message stays as it is.
  EXPECT_EQ(ReadError("<a"),
            "In <Stream> (line 1 pos 3): Expected letter, \"_\" or \":\" for name, found \"\"");
  // What follows a zero byte is never read.
  auto doc = Read(std::string_view("<a/>\0garbage", 12));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Root(doc)->NodeName(), "a");
}

// Nesting has to end in a read error and not in an exhausted call stack, for elements and for
// content particles alike. Both inputs go far past the limit and are never closed, so the message
// also shows that the depth check comes before the complaint about a missing end.
TEST(ReaderFailures, DeepNestingIsRefusedNotOverflowed) {
  std::string elements;
  for (int i = 0; i < 100000; ++i) elements += "<a>";
  // Each "<a>" takes three characters, so 1000 levels fill 1 to 3000 and the next tag starts at
  // 3001.
  EXPECT_EQ(ReadError(elements), "In <Stream> (line 1 pos 3001): Elements nested deeper than 1000 levels");

  std::string particles = "<!DOCTYPE a [<!ELEMENT a ";
  for (int i = 0; i < 100000; ++i) particles += "(";
  // The text before the parentheses is 25 characters long, so the first "(" is at 26 and the
  // 1001st at 1026; the error is given just after it, at 1027. The first 33 characters of the
  // message reach as far as "Co", enough to pin the position and the start of the description.
  EXPECT_EQ(ReadError(particles).substr(0, 33), "In <Stream> (line 1 pos 1027): Co");
  EXPECT_NE(ReadError(particles).find("Content particles nested deeper than 1000 levels"), std::string::npos);

  // The limit itself is still allowed: a document exactly MaxXmlNestingDepth deep must read, so a
  // change that makes the check one level stricter fails here.
  std::string deepest;
  for (int i = 0; i < MaxXmlNestingDepth; ++i) deepest += "<a>";
  for (int i = 0; i < MaxXmlNestingDepth; ++i) deepest += "</a>";
  EXPECT_NE(Read(deepest), nullptr);
}

// Nothing left to read is not an error but a null document, so callers of ReadXmlStream have to
// check the result before using it.
TEST(Reader, AnEmptyStreamGivesNoDocument) {
  TMemoryStream empty;
  EXPECT_EQ(ReadXmlStream(empty, "<Stream>"), nullptr);
  TMemoryStream read(std::string("<a/>"));
  // The stream holds four bytes, so position 4 is its end. What counts is what remains after the
  // position, not the size.
  read.SetPosition(4);
  EXPECT_EQ(ReadXmlStream(read, "<Stream>"), nullptr);
}

// "junk" fills bytes 0 to 3. Starting at 4 must skip it, or the reader would meet text where it
// expects an element.
TEST(Reader, ReadsTheStreamFromItsPosition) {
  TMemoryStream stream(std::string("junk<a/>"));
  stream.SetPosition(4);
  auto doc = ReadXmlStream(stream, "<Stream>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Root(doc)->NodeName(), "a");
}

TEST(Reader, ReadsAFileStream) {
  // Declared first and so destroyed last: the streams below are gone before the folder and the
  // file in it are removed.
  const TempFolder folder;
  ASSERT_TRUE(folder.Made());
  const std::string name = folder.File("read.xml");
  {
    // The inner block ends the writing stream's life before the same file is opened for reading.
    TFileStream file(name, FileMode::Create);
    file.WriteText("<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"p\"/>\n</TresnikData>\n");
  }
  TFileStream file(name, FileMode::OpenRead);
  auto doc = ReadXmlStream(file, "<Stream>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(static_cast<TDOMElement*>(Root(doc)->FirstChild())->GetAttribute("name"), "p");
  // The reader takes the stream to its end, so a caller cannot expect to find anything left after
  // the document.
  EXPECT_EQ(file.Position(), file.Size());
}

// Claims more bytes than it gives, as a file cut short while it is read.
class ShortStream : public TStream {
 public:
  // Hands out the four bytes of "<a/>" and then 0. Reading moves position_ to 4 at most, which
  // keeps 4 - position_ from wrapping around.
  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t n = std::min<std::size_t>(count, 4 - position_);
    std::memcpy(buffer, "<a/>" + position_, n);
    position_ += n;
    return n;
  }
  std::size_t Write(const void*, std::size_t) override { return 0; }
  std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
  void SetPosition(std::int64_t position) override { position_ = static_cast<std::size_t>(position); }
  // Ten more than Read can deliver, which is what makes the stream fall short.
  std::int64_t Size() const override { return 14; }

 private:
  std::size_t position_ = 0;
};

// The four bytes that do arrive form a complete document, yet the missing ten must raise
// EReadError: a cut file is not to pass for a shorter one.
TEST(Reader, AStreamThatFallsShortIsAReadError) {
  ShortStream stream;
  EXPECT_THROW(ReadXmlStream(stream, "<Stream>"), EReadError);
}

// Version is taken as it stands, even when empty, and may lack its "=", while the failure table
// shows that encoding may not.
TEST(Reader, AcceptsTheDeclarationForms) {
  const struct {
    const char* text;
    const char* version;
  } cases[] = {
      {"<?xml version='1.1'?><a/>", "1.1"},
      {"<?xml version \"1.0\"?><a/>", "1.0"},
      {"<?xml version = \"\" ?><a/>", ""},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "1.0"},
      {"<?xml version=\"1.0\" standalone=\"yes\"?>\n<a/>", "1.0"},
      {"<?xml version=\"1.0\" encoding='UTF-8' standalone='no'?><a/>", "1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = Read(c.text);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->DeclaredVersion, c.version);
    // An encoding named in the declaration is accepted but not kept, so DeclaredEncoding stays
    // empty even in the rows that give one.
    EXPECT_EQ(doc->DeclaredEncoding, "");
    // The declaration, and the line feed after it, leave no node behind: the one child is the
    // document element.
    EXPECT_EQ(ChildCount(doc.get()), 1);
    EXPECT_STREQ(doc->ClassName(), "TXMLReaderDocument");
  }
}

TEST(Reader, KeepsTextButNotWhitespaceBetweenElements) {
  // A run of whitespace only is dropped, even between a reference and an element.
  auto mixed = Read("<r>a &amp; <b/></r>");
  // The text run is "a ", the reference and then " ". The first blank stays because it shares its
  // piece with a letter; the last stands alone between reference and element and is dropped.
  EXPECT_EQ(Root(mixed)->FirstChild()->NodeValue(), "a &");
  EXPECT_EQ(Root(mixed)->FirstChild()->NextSibling()->NodeName(), "b");

  auto doc = Read("<r>\n  <a>  </a>\n  <b/> x \n</r>");
  TDOMElement* r = Root(doc);
  // The three are a, b and the text " x \n". The line breaks and indents before a and b are gone,
  // but the last run holds an x and so keeps its blanks and line feed.
  ASSERT_EQ(ChildCount(r), 3);
  // The two blanks inside a are whitespace only as well, so a ends up with no child at all, just
  // like an empty element.
  EXPECT_FALSE(r->FirstChild()->HasChildNodes());
  EXPECT_EQ(r->LastChild()->NodeType(), TEXT_NODE);
  EXPECT_EQ(r->LastChild()->NodeValue(), " x \n");
}

TEST(Reader, ResolvesThePredefinedEntities) {
  auto doc = Read("<r v=\"a&amp;b\" w='&lt;&gt;&quot;&apos;' x=\"&amp;\">t&lt;u&gt;<e/>&amp;v</r>");
  TDOMElement* r = Root(doc);
  for (const char* name : {"v", "w", "x"}) {
    // The names follow each other in the alphabet, so subtracting 'v' turns them into the indexes
    // 0, 1 and 2.
    auto* attr = r->Attributes()->Item(name[0] - 'v');
    // Text and predefined references run together into one text node, in attributes as in
    // elements: "a&amp;b" is one child, not three.
    ASSERT_EQ(ChildCount(attr), 1) << name;
    EXPECT_EQ(attr->FirstChild()->NodeType(), TEXT_NODE);
  }
  EXPECT_EQ(r->GetAttribute("v"), "a&b");
  EXPECT_EQ(r->GetAttribute("w"), "<>\"'");
  EXPECT_EQ(r->GetAttribute("x"), "&");
  ASSERT_EQ(ChildCount(r), 3);
  EXPECT_EQ(r->FirstChild()->NodeValue(), "t<u>");
  EXPECT_EQ(r->LastChild()->NodeValue(), "&v");
}

TEST(Reader, KeepsOtherEntityReferencesAndDropsCharacterReferences) {
  auto doc = Read("<r a=\"x&ent;y\">&other;<b>p&#65;q&#x4a;</b></r>");
  TDOMElement* r = Root(doc);
  const TDOMNode* attr = r->Attributes()->Item(0);
  // A reference to an entity that is not predefined splits the value into text, reference and
  // text. NodeValue puts the three together again, writing the reference as "&ent;".
  ASSERT_EQ(ChildCount(attr), 3);
  EXPECT_EQ(attr->FirstChild()->NextSibling()->NodeType(), ENTITY_REFERENCE_NODE);
  EXPECT_EQ(attr->NodeValue(), "x&ent;y");
  EXPECT_EQ(r->FirstChild()->NodeType(), ENTITY_REFERENCE_NODE);
  EXPECT_EQ(r->FirstChild()->NodeName(), "other");
  const TDOMNode* b = r->LastChild();
  // The pieces are joined before the comparison, so the test requires that the character
  // references vanish without fixing how many text nodes remain around them.
  std::string text;
  for (const TDOMNode* c = b->FirstChild(); c; c = c->NextSibling()) {
    EXPECT_EQ(c->NodeType(), TEXT_NODE);
    text += c->NodeValue();
  }
  EXPECT_EQ(text, "pq");
}

TEST(Reader, BuildsCdataCommentsAndDropsProcessingInstructions) {
  auto doc = Read(
      "<?xml version=\"1.0\"?>\n<!--head--><?style x?>\n<r><?pi?><![CDATA[<&>]]><!--c--></r>\n<!--tail-->");
  // The head comment, r and the tail comment. The declaration and the style instruction leave
  // nothing, nor does the one inside r, which therefore has two children.
  ASSERT_EQ(ChildCount(doc.get()), 3);
  EXPECT_EQ(doc->FirstChild()->NodeValue(), "head");
  EXPECT_EQ(doc->LastChild()->NodeValue(), "tail");
  TDOMElement* r = Root(doc);
  ASSERT_EQ(ChildCount(r), 2);
  EXPECT_EQ(r->FirstChild()->NodeType(), CDATA_SECTION_NODE);
  EXPECT_EQ(r->FirstChild()->NodeValue(), "<&>");
  EXPECT_EQ(r->LastChild()->NodeType(), COMMENT_NODE);
}

TEST(Reader, EmptyElementFormsAreTheSame) {
  auto a = Read("<r><e></e></r>");
  auto b = Read("<r><e/></r>");
  // The comparison starts at the documents and covers the whole trees; an empty string means that
  // no difference was found.
  EXPECT_EQ(testing::TreeDifference(*a, *b), "");
  EXPECT_FALSE(Root(a)->FirstChild()->HasChildNodes());
}

// The last a overwrites the value of the first without moving it, so the map holds a, b, c and not
// b, c, a. The text also has no blank between b's value and c, which the reader accepts.
TEST(Reader, ARepeatedAttributeKeepsTheFirstPlaceAndTheLastValue) {
  auto doc = Read("<r a=\"1\" b=\"2\"c=\"3\" a=\"4\"/>");
  TDOMNamedNodeMap* map = Root(doc)->Attributes();
  ASSERT_EQ(map->Length(), 3);
  EXPECT_EQ(map->Item(0)->NodeName(), "a");
  EXPECT_EQ(map->Item(0)->NodeValue(), "4");
  EXPECT_EQ(map->Item(2)->NodeName(), "c");
}

// Returns void because the ASSERT macros leave the function with a bare return. A failure thus
// ends this run, and the caller still goes on to its next count.
void ManyAttributesKeepTheFirstPlaceAndTheLastValue(const int Count) {
  // The first name, one close to it, one far in and the last. Count has to be above 1500: 1499 and
  // n1500, changed further down, must both exist, and neither may be the last name.
  const int repeated[] = {0, 17, 1499, Count - 1};
  std::string text = "<r";
  for (int i = 0; i < Count; ++i) text += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  for (int i : repeated) text += " n" + std::to_string(i) + "=\"again" + std::to_string(i) + "\"";
  text += "/>";
  auto doc = Read(text);
  TDOMNamedNodeMap* map = Root(doc)->Attributes();
  ASSERT_EQ(map->Length(), Count);
  for (int i = 0; i < Count; ++i) {
    const bool again = std::find(std::begin(repeated), std::end(repeated), i) != std::end(repeated);
    ASSERT_EQ(map->Item(i)->NodeName(), "n" + std::to_string(i));
    ASSERT_EQ(map->Item(i)->NodeValue(), (again ? "again" : "") + std::to_string(i));
    ASSERT_EQ(Root(doc)->GetAttribute("n" + std::to_string(i)), map->Item(i)->NodeValue());
  }
  // One past the last name was never written; a missing attribute reads as an empty string.
  EXPECT_EQ(Root(doc)->GetAttribute("n" + std::to_string(Count)), "");
  // Setting one of them changes it in place, a new name goes to the end.
  Root(doc)->SetAttribute("n1500", "changed");
  Root(doc)->SetAttribute("extra", "new");
  EXPECT_EQ(map->Item(1500)->NodeValue(), "changed");
  ASSERT_EQ(map->Length(), Count + 1);
  EXPECT_EQ(map->Item(Count)->NodeName(), "extra");
  // Enough new names to outgrow the room the reader left.
  for (int i = 0; i < Count / 2; ++i) Root(doc)->SetAttribute("more" + std::to_string(i), std::to_string(i));
  // Count from the reader, one for extra and Count / 2 new ones. With 3000 that makes 4501, so the
  // last index is 4500 and its value 1499.
  ASSERT_EQ(map->Length(), Count + 1 + Count / 2);
  EXPECT_EQ(Root(doc)->GetAttribute("n" + std::to_string(Count - 1)), "again" + std::to_string(Count - 1));
  EXPECT_EQ(map->Item(Count + Count / 2)->NodeValue(), std::to_string(Count / 2 - 1));
}

// Past a handful of attributes the names are found through an index: the same rule must
// hold there, for names repeated near and far, and every other name keep its value. The
// larger count puts the attributes into memory that grows and shrinks by moving pages.
TEST(Reader, AmongManyAttributesARepeatedNameKeepsTheFirstPlaceAndTheLastValue) {
  for (const int Count : {3000, 70000}) {
    SCOPED_TRACE(Count);
    ManyAttributesKeepTheFirstPlaceAndTheLastValue(Count);
  }
}

// A name repeated three times among many, its values alternating between a plain text
// and one with an entity reference (an attribute node): the last one wins in every case.
TEST(Reader, AmongManyAttributesRepeatsOfNodesAndTextsKeepTheLastValue) {
  constexpr int Count = 40;
  struct Case {
    const char* values[3];
    const char* expected;
  } cases[] = {
      {{"1", "a&e;b", "3"}, "3"},
      {{"a&e;b", "2", "c&e;d"}, "c&e;d"},
      {{"1", "", "x&amp;y"}, "x&y"},
  };
  for (const Case& c : cases) {
    std::string text = "<r";
    for (int i = 0; i < Count; ++i) {
      text += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
      // The repeats go in after n3, after n20 and after the last name, so that m is met among few
      // names and again among many.
      if (i == 3 || i == 20 || i == Count - 1)
        text += std::string(" m=\"") + c.values[i == 3 ? 0 : i == 20 ? 1 : 2] + "\"";
    }
    text += "/>";
    auto doc = Read(text);
    TDOMNamedNodeMap* map = Root(doc)->Attributes();
    ASSERT_EQ(map->Length(), Count + 1) << c.expected;
    // n0 to n3 take the places 0 to 3, so the first m gets 4 and pushes n4 to 5. The two later
    // ones add no place, which leaves n39 at 40.
    EXPECT_EQ(map->Item(4)->NodeName(), "m");
    EXPECT_EQ(map->Item(4)->NodeValue(), c.expected);
    EXPECT_EQ(map->Item(5)->NodeName(), "n4");
    EXPECT_EQ(map->Item(Count)->NodeName(), "n" + std::to_string(Count - 1));
    EXPECT_EQ(Root(doc)->GetAttribute("m"), c.expected);
    EXPECT_EQ(Root(doc)->GetAttribute("n30"), "30");
  }
}

// Values with references end as the tree the general rule gives, whichever way the
// reader takes them: one text where only predefined references stand between texts.
TEST(Reader, AttributeValuesWithReferencesGiveTheirChildren) {
  struct Case {
    const char* value;
    // A character reference leaves no child but does end the text before it: "p&lt;q&#65;r" gives
    // "p<q" and "r", not one text. An empty value gives no children.
    std::vector<std::string> children;  // "&name" for an entity reference
  } cases[] = {
      {"plain", {"plain"}},
      {"", {}},
      {"&amp;", {"&"}},
      {"a&lt;&gt;b", {"a<>b"}},
      {"&quot;x&apos;", {"\"x'"}},
      {"p&lt;q&#65;r", {"p<q", "r"}},
      {"&#x41;&amp;z", {"&z"}},
      {"a&other;b&amp;", {"a", "&other", "b&"}},
  };
  for (const Case& c : cases) {
    auto doc = Read(std::string("<r a=\"") + c.value + "\"/>");
    const TDOMNode* attr = Root(doc)->Attributes()->Item(0);
    std::vector<std::string> children;
    for (const TDOMNode* child = attr->FirstChild(); child; child = child->NextSibling())
      children.push_back(child->NodeType() == ENTITY_REFERENCE_NODE ? "&" + child->NodeName()
                                                                    : child->NodeValue());
    EXPECT_EQ(children, c.children) << c.value;
    // Has to be an ASSERT: if it went on after a mismatch, the lines below could follow a null
    // FirstChild or LastChild.
    ASSERT_EQ(attr->HasChildNodes(), !c.children.empty()) << c.value;
    if (!c.children.empty()) {
      // Checks the links as well as the values: the last child must end the chain and the first
      // must point back to its attribute.
      EXPECT_EQ(attr->LastChild()->NextSibling(), nullptr) << c.value;
      EXPECT_EQ(attr->FirstChild()->ParentNode(), attr) << c.value;
    }
  }
}

// Tab and line feed stay as they are instead of turning into blanks, "<" is allowed, and the other
// kind of quotation mark is an ordinary character.
TEST(Reader, AttributeValuesAreTakenRaw) {
  auto doc = Read("<r a=\"x<y\ttab\nline\" b='say \"hi\"'/>");
  EXPECT_EQ(Root(doc)->GetAttribute("a"), "x<y\ttab\nline");
  EXPECT_EQ(Root(doc)->GetAttribute("b"), "say \"hi\"");
}

// Puts the declaration kinds of an internal subset through the parser in one text. What is checked
// afterwards is the name of the document type and the document's children, not the declarations
// themselves.
TEST(Reader, ParsesADocumentTypeWithAnInternalSubset) {
  auto doc = Read(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE r [\n"
      "  <!ELEMENT r (#PCDATA|b)*>\n"
      "  <!ELEMENT b EMPTY>\n"
      "  <!ELEMENT c (b?, (d|e)+, f*)>\n"
      "  <!ELEMENT d ANY>\n"
      "  <!ATTLIST b c CDATA #IMPLIED d (x|y) 'x' e NOTATION (n) #REQUIRED f IDREFS #FIXED \"i\">\n"
      "  <!ENTITY e \"v&amp;%p;\">\n"
      "  <!ENTITY % p SYSTEM \"p.dtd\">\n"
      "  <!ENTITY ext SYSTEM \"ext.xml\">\n"
      "  <!ENTITY u PUBLIC \"-//x//EN\" 'u.bin' NDATA n>\n"
      "  <!NOTATION n SYSTEM \"viewer\">\n"
      "  %p;\n"
      "  <!-- in the subset -->\n"
      "]>\n"
      "<r>x<b/></r>");
  ASSERT_NE(doc->DocType(), nullptr);
  EXPECT_EQ(doc->DocType()->NodeName(), "r");
  EXPECT_STREQ(doc->DocType()->ClassName(), "TXMLReaderDocumentType");
  // The document type is reached through DocType and is not among the children. The comment
  // written inside the subset is, and comes before r.
  ASSERT_EQ(ChildCount(doc.get()), 2);
  EXPECT_EQ(doc->FirstChild()->NodeType(), COMMENT_NODE);
  EXPECT_EQ(Root(doc)->NodeName(), "r");
  EXPECT_NE(Read("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>"), nullptr);
  EXPECT_NE(Read("<!DOCTYPE r PUBLIC \"-//x//EN\" \"r.dtd\" [<!ELEMENT r EMPTY>]><r/>"), nullptr);
}

// Holds because the text already has the writer's layout: the reader drops the indents and the
// writer puts the same ones back. It also uses the writer's escapes, with ">" escaped in text but
// left alone in attribute values.
TEST(Reader, WhatItReadsWritesBackTheSame) {
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<!--keys-->\n"
      "<TresnikData>\n"
      "  <Page name=\"A &amp; B\" info=\"&quot;q&quot; &lt;x>\">\n"
      "    <Item memo=\"line\nbreak\" user=\"\xc3\xbc\"/>\n"
      "    <Note>text &lt;here&gt;, &amp;<b>there</b></Note>\n"
      "  </Page>\n"
      "</TresnikData>\n";
  auto doc = Read(text);
  EXPECT_EQ(WriteXmlText(*doc), text);

  // Files written before "<" was escaped in attribute values still read the same.
  std::string older = text;
  // Replaces the four characters of "&lt;" by "<". Searching for "&lt;x>" hits the info attribute
  // and not the "&lt;here" in the text.
  older.replace(older.find("&lt;x>"), 4, "<");
  EXPECT_EQ(WriteXmlText(*Read(older)), text);
}

}  // namespace
}  // namespace tn
