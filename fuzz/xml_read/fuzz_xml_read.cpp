// Reads outside bytes as a key ring would be read, writes what came out, reads that
// again and checks that writing the second reading gives the same text; where the
// layout's whitespace cannot come back unchanged, that everything but whitespace does.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/stream.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

bool IsText(const tn::TDOMNode* node) {
  return node->NodeType() == tn::TEXT_NODE || node->NodeType() == tn::CDATA_SECTION_NODE;
}

bool IsWhitespace(char c) { return c == 9 || c == 10 || c == 13 || c == 26 || c == 32; }

// Text whose whitespace the reader will not give back once written. The reader drops a
// run of whitespace only and the whitespace at the start of an element's content; the
// writer's escapes split a text into such runs, and its layout adds whitespace after an
// element or comment outside a text run. Key rings hold no text, so none of this reaches
// a stored file; trees with such text are only required to read again.
bool WhitespaceIsAmbiguous(const tn::TDOMNode* text, const tn::TDOMNode* previous, bool textRun) {
  const std::string_view value = static_cast<const tn::TDOMText*>(text)->Data();
  if (!previous && !value.empty() && IsWhitespace(value.front())) return true;
  if (previous && previous->NodeType() == tn::TEXT_NODE) return true;  // read back as one
  if (previous && !textRun &&
      (previous->NodeType() == tn::ELEMENT_NODE || previous->NodeType() == tn::COMMENT_NODE))
    return true;
  // The escapes of "<", ">" and "&" cut the text into runs; a run of whitespace only is lost.
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = value.find_first_of("<>&", begin);
    const std::size_t stop = end == std::string::npos ? value.size() : end;
    bool blank = stop > begin;
    for (std::size_t i = begin; i < stop && blank; ++i) blank = IsWhitespace(value[i]);
    if (blank && (begin > 0 || end != std::string::npos)) return true;
    if (end == std::string::npos) return false;
    begin = end + 1;
  }
}

bool HasAmbiguousWhitespace(const tn::TDOMNode* parent, bool textRun) {
  const tn::TDOMNode* previous = nullptr;
  for (const tn::TDOMNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
    if (child->NodeType() == tn::TEXT_NODE && WhitespaceIsAmbiguous(child, previous, textRun)) return true;
    if (IsText(child)) textRun = true;
    if (child->NodeType() == tn::ELEMENT_NODE && HasAmbiguousWhitespace(child, textRun)) return true;
    previous = child;
  }
  return false;
}

// The tree's content with the whitespace of its texts left out, adjacent texts joined:
// what must survive any round, whatever the layout did to the whitespace.
void Canonical(const tn::TDOMNode* parent, std::string& out) {
  std::string text;
  auto flushText = [&] {
    if (!text.empty()) out += "T(" + text + ")";
    text.clear();
  };
  for (const tn::TDOMNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
    if (child->NodeType() == tn::TEXT_NODE) {
      for (char c : static_cast<const tn::TDOMText*>(child)->Data())
        if (!IsWhitespace(c)) text += c;
      continue;
    }
    flushText();
    switch (child->NodeType()) {
      case tn::ELEMENT_NODE: {
        out += "<" + child->NodeName();
        const tn::TDOMNamedNodeMap& attributes = *child->Attributes();
        for (int i = 0; i < attributes.Length(); ++i)
          out += " " + attributes.Item(i)->NodeName() + "=(" + attributes.Item(i)->NodeValue() + ")";
        out += ">";
        Canonical(child, out);
        out += "</>";
        break;
      }
      case tn::CDATA_SECTION_NODE: out += "C(" + child->NodeValue() + ")"; break;
      case tn::COMMENT_NODE: out += "!(" + child->NodeValue() + ")"; break;
      case tn::ENTITY_REFERENCE_NODE: out += "&" + child->NodeName() + ";"; break;
      default: out += "?"; break;
    }
  }
  flushText();
}

std::string Canonical(const tn::TDOMNode* document) {
  std::string out;
  Canonical(document, out);
  return out;
}

// Every attribute asked for its children: a value kept in the attribute becomes a text
// child, which must change nothing that is written.
void TouchAttributeChildren(tn::TDOMNode* parent) {
  for (tn::TDOMNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
    if (child->NodeType() != tn::ELEMENT_NODE) continue;
    tn::TDOMNamedNodeMap& attributes = *child->Attributes();
    for (int i = 0; i < attributes.Length(); ++i) attributes.Item(i)->FirstChild();
    TouchAttributeChildren(child);
  }
}

// Every other child of each element removed, from the last one up.
void Prune(tn::TDOMNode* parent) {
  int index = 0;
  for (tn::TDOMNode* child = parent->FirstChild(); child;) {
    tn::TDOMNode* next = child->NextSibling();
    if (index++ % 2)
      parent->RemoveChild(child);
    else if (child->NodeType() == tn::ELEMENT_NODE)
      Prune(child);
    child = next;
  }
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::unique_ptr<tn::TXMLDocument> first;
  try {
    tn::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
    first = tn::ReadXmlStream(stream, "<Stream>");
  } catch (const tn::EXMLReadError&) {
    return 0;
  }
  if (!first) return 0;

  const std::string written = tn::WriteXmlText(*first);

  // A deep copy in another document, its attributes' children made, writes the same.
  // Entity references cannot be copied: such a tree is not copied.
  try {
    tn::TXMLDocument copy;
    copy.DeclaredVersion = first->DeclaredVersion;
    for (tn::TDOMNode* child = first->FirstChild(); child; child = child->NextSibling()) {
      if (child->NodeType() != tn::ELEMENT_NODE && child->NodeType() != tn::COMMENT_NODE) continue;
      copy.AppendChild(child->CloneNode(true, &copy));
    }
    TouchAttributeChildren(&copy);
    const std::string copied = tn::WriteXmlText(copy);
    if (copied != written) Fail("a copy writes a different text", written + "\n----\n" + copied);
  } catch (const tn::EDOMNotSupported&) {
  }
  std::unique_ptr<tn::TXMLDocument> second;
  try {
    second = tn::ReadXmlText(written, "<Stream>");
  } catch (const tn::EXMLReadError& error) {
    Fail(error.what(), written);
  }
  if (!second) Fail("the written text reads as no document", written);
  const std::string rewritten = tn::WriteXmlText(*second);
  if (!HasAmbiguousWhitespace(first.get(), false)) {
    if (rewritten != written)
      Fail("the second reading writes a different text", written + "\n----\n" + rewritten);
  } else if (Canonical(first.get()) != Canonical(second.get())) {
    Fail("the second reading lost more than whitespace", written + "\n----\n" + rewritten);
  }
  // Children removed from a read tree are destroyed at once; the rest still writes.
  Prune(first.get());
  tn::WriteXmlText(*first);
  return 0;
}
