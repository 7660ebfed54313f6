/*
 * Builds small documents through the DOM calls and compares what the writer makes of them, byte
 * for byte. A table of cases fixes the layout: each one fills an empty document, which is then
 * written to a string. Separate tests cover what a table of strings cannot show, such as the
 * stream's position, a stream that stops taking bytes, output larger than the writer's buffer and
 * the mode of the created file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "runtime/error.h"
#include "runtime/stream.h"
#include "temp_folder.h"
#include "xml/xml_write.h"

namespace tn {
namespace {

// The new node has to come from the parent's own document. Cases also pass the document itself as
// parent, so this relies on OwnerDocument giving a usable document there too. The cast holds
// because AppendChild returns the element just created.
TDOMElement* Add(TDOMNode* parent, const std::string& name) {
  return static_cast<TDOMElement*>(parent->AppendChild(parent->OwnerDocument()->CreateElement(name)));
}
void AddText(TDOMNode* parent, const std::string& text) {
  parent->AppendChild(parent->OwnerDocument()->CreateTextNode(text));
}

// build gets a document with nothing in it, and expected is the complete output, declaration
// included.
struct LayoutCase {
  const char* name;
  std::function<void(TXMLDocument&)> build;
  const char* expected;
};

// Children go on lines of their own, two blanks deeper per level, until a text, CDATA section or
// entity reference starts a run. From there to the end tag nothing is added, since a line break or
// indent would become part of the content.
const LayoutCase layoutCases[] = {
    {"empty document", [](TXMLDocument&) {}, "<?xml version=\"1.0\"?>\n"},
    {"declared version and encoding",
     [](TXMLDocument& d) {
       // The encoding is just written into the declaration; the case with the bytes \xc3\xbc\xff
       // shows that bytes pass as they are.
       d.DeclaredVersion = "1.1";
       d.DeclaredEncoding = "ISO-8859-1";
     },
     "<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?>\n"},
    {"empty elements indented",
     [](TXMLDocument& d) {
       TDOMElement* r = Add(&d, "r");
       Add(Add(r, "a"), "b");
     },
     "<?xml version=\"1.0\"?>\n<r>\n  <a>\n    <b/>\n  </a>\n</r>\n"},
    {"attribute escaping", [](TXMLDocument& d) { Add(&d, "r")->SetAttribute("v", "q\"a&l<g>'\tn\nr\r"); },
     "<?xml version=\"1.0\"?>\n<r v=\"q&quot;a&amp;l&lt;g>'\tn\nr\r\"/>\n"},
    {"text escaping", [](TXMLDocument& d) { AddText(Add(&d, "r"), "<a> \"&\" '"); },
     "<?xml version=\"1.0\"?>\n<r>&lt;a&gt; \"&amp;\" '</r>\n"},
    {"text element under the document element",
     [](TXMLDocument& d) {
       TDOMElement* r = Add(&d, "r");
       AddText(Add(r, "t"), "x");
       Add(r, "next");
     },
     "<?xml version=\"1.0\"?>\n<r>\n  <t>x</t>\n  <next/>\n</r>\n"},
    {"text, element, text on one line",
     [](TXMLDocument& d) {
       // t starts with a text, so i and j inside it stay on its line as well, although they hold
       // no text themselves. r has no text of its own and still indents t.
       TDOMElement* r = Add(&d, "r");
       TDOMElement* t = Add(r, "t");
       AddText(t, "a");
       Add(Add(t, "i"), "j")->SetAttribute("k", "v");
       AddText(t, "b");
     },
     "<?xml version=\"1.0\"?>\n<r>\n  <t>a<i><j k=\"v\"/></i>b</t>\n</r>\n"},
    {"an empty text keeps start and end tag", [](TXMLDocument& d) { AddText(Add(Add(&d, "r"), "t"), ""); },
     "<?xml version=\"1.0\"?>\n<r>\n  <t></t>\n</r>\n"},
    {"element then text: the run starts at the text",
     [](TXMLDocument& d) {
       // The line feed after e belongs to e. The text then starts without an indent and </r>
       // follows it directly.
       TDOMElement* r = Add(&d, "r");
       Add(r, "e");
       AddText(r, "x");
     },
     "<?xml version=\"1.0\"?>\n<r>\n  <e/>\nx</r>\n"},
    {"comments and CDATA, in and out of a text run",
     [](TXMLDocument& d) {
       // The same kind of node is laid out in two ways: "c" comes before the run and gets its own
       // indented line, "in run" comes after the CDATA section and stays on its line.
       d.AppendChild(d.CreateComment(" top "));
       TDOMElement* r = Add(&d, "r");
       r->AppendChild(d.CreateComment("c"));
       r->AppendChild(d.CreateCDATASection("<raw&>"));
       r->AppendChild(d.CreateComment("in run"));
     },
     "<?xml version=\"1.0\"?>\n<!-- top -->\n<r>\n  <!--c-->\n<![CDATA[<raw&>]]><!--in run--></r>\n"},
    {"CDATA first: the whole element on one line",
     [](TXMLDocument& d) {
       TDOMElement* r = Add(&d, "r");
       r->AppendChild(d.CreateCDATASection("x"));
       Add(r, "e");
     },
     "<?xml version=\"1.0\"?>\n<r><![CDATA[x]]><e/></r>\n"},
    {"entity references",
     [](TXMLDocument& d) {
       TDOMElement* r = Add(&d, "r");
       r->AppendChild(d.CreateEntityReference("ent"));
       TDOMAttr* a = d.CreateAttribute("a");
       // The attribute's value reads "x&amp;" once its children are joined. It is then escaped
       // like any other value, so the "&" of the reference becomes "&amp;" and the output is
       // "x&amp;amp;".
       a->AppendChild(d.CreateTextNode("x"));
       a->AppendChild(d.CreateEntityReference("amp"));
       // SetNamedItem hands back the attribute it replaces, and the caller has to free it. There
       // is no earlier "a" here, and deleting a null pointer does nothing.
       delete r->Attributes()->SetNamedItem(a);
     },
     "<?xml version=\"1.0\"?>\n<r a=\"x&amp;amp;\">\n&ent;</r>\n"},
    {"processing instruction dropped",
     [](TXMLDocument& d) {
       TDOMElement* r = Add(&d, "r");
       r->AppendChild(d.CreateProcessingInstruction("t", "d"));
       Add(r, "e");
     },
     "<?xml version=\"1.0\"?>\n<r>\n  <e/>\n</r>\n"},
    {"bytes pass unchanged", [](TXMLDocument& d) { Add(&d, "r")->SetAttribute("u", "\xc3\xbc\xff"); },
     "<?xml version=\"1.0\"?>\n<r u=\"\xc3\xbc\xff\"/>\n"},
};

class WriterLayout : public ::testing::TestWithParam<LayoutCase> {};

// Standard output is captured around the write because the writer prints a line there for a
// dropped processing instruction, which would end up in the test report.
TEST_P(WriterLayout, WritesTheFixedLayout) {
  TXMLDocument doc;
  GetParam().build(doc);
  ::testing::internal::CaptureStdout();
  const std::string text = WriteXmlText(doc);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterLayout, ::testing::ValuesIn(layoutCases), [](const auto& info) {
  // GoogleTest accepts letters, digits and underscores in these names and wants each to be unique.
  // "empty document" becomes "empty_document"; two cases that differ in punctuation alone would
  // collide.
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(Writer, NamesNodeKindsWithoutAPlaceOnStandardOutput) {
  TXMLDocument doc;
  TDOMElement* r = Add(&doc, "r");
  r->AppendChild(doc.CreateProcessingInstruction("t", "d"));
  r->AppendChild(doc.CreateEntity("e"));
  ::testing::internal::CaptureStdout();
  const std::string text = WriteXmlText(doc);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WritePI\nWriteEntity\n");
  // r has children, so it gets a start and an end tag, and not "<r/>", even though neither child
  // is written.
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<r>\n</r>\n");
}

TEST(Writer, WritesFromTheStreamsPosition) {
  TXMLDocument doc;
  Add(&doc, "r");
  TMemoryStream stream(std::string("keep"));
  stream.SetPosition(4);
  WriteXmlStream(doc, stream);
  // Position 4 is the end of "keep", so the document follows it and nothing is overwritten.
  EXPECT_EQ(stream.Bytes(), "keep<?xml version=\"1.0\"?>\n<r/>\n");
}

// Takes a few bytes, then no more: a full disk.
class FullStream : public TMemoryStream {
 public:
  // Lets ten bytes in altogether and returns how many it took, as a stream does. Size is compared
  // with 10 before the subtraction, because a negative result would turn into a huge unsigned
  // count.
  std::size_t Write(const void* buffer, std::size_t count) override {
    const std::size_t room = Size() < 10 ? std::min<std::size_t>(count, 10 - Size()) : 0;
    return TMemoryStream::Write(buffer, room);
  }
};

TEST(Writer, AShortWriteIsAnError) {
  TXMLDocument doc;
  Add(&doc, "r");
  FullStream stream;
  // The document comes to 27 bytes, so the stream is certain to take fewer than it is given.
  EXPECT_THROW(WriteXmlStream(doc, stream), EWriteError);
}

TEST(Writer, LargeDocumentsArriveWhole) {
  TXMLDocument doc;
  TDOMElement* r = Add(&doc, "r");
  std::string expected = "<?xml version=\"1.0\"?>\n<r>\n";
  for (int i = 0; i < 20000; ++i) {
    // Builds the document and the expected text side by side, so every item is checked at its
    // place and a piece lost or doubled between two buffers shows.
    Add(r, "item")->SetAttribute("n", std::to_string(i));
    expected += "  <item n=\"" + std::to_string(i) + "\"/>\n";
  }
  // One value larger than the writer's buffer, with escapes on either side of it.
  const std::string big(200000, 'v');
  Add(r, "big")->SetAttribute("memo", "&" + big + "\"");
  expected += "  <big memo=\"&amp;" + big + "&quot;\"/>\n";
  expected += "</r>\n";
  TMemoryStream stream;
  WriteXmlStream(doc, stream);
  EXPECT_EQ(stream.Bytes(), expected);
  // The string route must give the same bytes as the stream route.
  EXPECT_EQ(WriteXmlText(doc), expected);
}

TEST(Writer, WritesAFileReadableByItsOwnerOnly) {
  const TempFolder folder;
  ASSERT_TRUE(folder.Made());
  const std::string dir = folder.Path();
  const std::string name = folder.File("write.xml");
  TXMLDocument doc;
  Add(&doc, "r");
  WriteXmlToFile(doc, name);
  TFileStream file(name, FileMode::OpenRead);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, "<?xml version=\"1.0\"?>\n<r/>\n");
  // The keyword struct is needed: the function stat has the same name and would otherwise hide the
  // type.
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  // The mask removes the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The directories do not exist in the fresh folder, so creating the file must fail with an
  // exception and not pass silently.
  EXPECT_THROW(WriteXmlToFile(doc, dir + "/no/such/dir/x.xml"), EFCreateError);
}

}  // namespace
}  // namespace tn
