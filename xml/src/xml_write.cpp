#include "xml/xml_write.h"

#include <cstdio>
#include <cstring>

#include "runtime/system.h"

namespace tn {
namespace {

// Collects the text and hands it to the target in large pieces: a file stream would
// otherwise see one system call per name and punctuation group.
class TXMLWriter {
 public:
  explicit TXMLWriter(TStream* target) : target_(target) { buffer_.reserve(BufferSize); }
  // The buffer held part of the key ring in plain text.
  ~TXMLWriter() { SecureWipe(buffer_); }
  TXMLWriter(const TXMLWriter&) = delete;
  TXMLWriter& operator=(const TXMLWriter&) = delete;

  void WriteDocument(const TXMLDocument& document) {
    textRun_ = false;
    Put("<?xml version=\"");
    Put(document.DeclaredVersion.empty() ? std::string_view("1.0")
                                         : std::string_view(document.DeclaredVersion));
    Put("\"");
    if (!document.DeclaredEncoding.empty()) {
      Put(" encoding=\"");
      Put(document.DeclaredEncoding);
      Put("\"");
    }
    PutLine("?>");
    indentation_.clear();
    for (const TDOMNode* child = document.FirstChild(); child; child = child->NextSibling())
      WriteNode(*child);
    Flush();
  }

  std::string TakeText() { return std::move(buffer_); }

 private:
  static constexpr std::size_t BufferSize = 64 * 1024;

  static bool IsText(const TDOMNode* node) {
    return node->NodeType() == TEXT_NODE || node->NodeType() == CDATA_SECTION_NODE;
  }

  // With a target the buffer never grows past its first reservation, so no copy of
  // the text is left behind in memory that was given back unwiped.
  void Put(std::string_view text) {
    if (target_ && buffer_.size() + text.size() > BufferSize) {
      Flush();
      if (text.size() > BufferSize) {
        target_->WriteBuffer(text.data(), text.size());
        return;
      }
    }
    buffer_.append(text);
  }
  void Put(char c) { Put(std::string_view(&c, 1)); }
  void PutLine(std::string_view text) {
    Put(text);
    Put('\n');
  }
  void Flush() {
    if (!target_ || buffer_.empty()) return;
    target_->WriteBuffer(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  // Unless the element holds text: the indentation before and the line end after.
  void Indent() {
    if (!textRun_) Put(indentation_);
  }
  void EndLine() {
    if (!textRun_) Put('\n');
  }

  void WriteNode(const TDOMNode& node) {
    switch (node.NodeType()) {
      case ELEMENT_NODE: WriteElement(static_cast<const TDOMElement&>(node)); break;
      case TEXT_NODE: WriteEscaped(static_cast<const TDOMText&>(node).Data(), false); break;
      case CDATA_SECTION_NODE:
        WriteDelimited("<![CDATA[", static_cast<const TDOMText&>(node).Data(), "]]>");
        break;
      case ENTITY_REFERENCE_NODE:
        Put('&');
        Put(node.NodeName());
        Put(';');
        break;
      case COMMENT_NODE: WriteDelimited("<!--", static_cast<const TDOMComment&>(node).Data(), "-->"); break;
      default: Diagnose(node.NodeType()); break;
    }
  }

  // Node kinds that have no place in the output are named on standard output.
  static void Diagnose(std::int32_t nodeType) {
    const char* word = nullptr;
    switch (nodeType) {
      case ATTRIBUTE_NODE: word = "WriteAttribute"; break;
      case ENTITY_NODE: word = "WriteEntity"; break;
      case PROCESSING_INSTRUCTION_NODE: word = "WritePI"; break;
      case DOCUMENT_NODE: word = "WriteDocument"; break;
      case DOCUMENT_TYPE_NODE: word = "WriteDocumentType"; break;
      case DOCUMENT_FRAGMENT_NODE: word = "WriteDocumentFragment"; break;
      case NOTATION_NODE: word = "WriteNotation"; break;
      default: return;
    }
    std::puts(word);
  }

  void WriteDelimited(std::string_view open, const std::string& value, std::string_view close) {
    Indent();
    Put(open);
    Put(value);
    Put(close);
    EndLine();
  }

  void WriteElement(const TDOMElement& element) {
    Indent();
    Put('<');
    Put(element.NodeName());
    const TDOMNamedNodeMap& attributes = *element.Attributes();
    for (std::int32_t i = 0, n = attributes.Length(); i < n; ++i) {
      const TDOMNode* attr = attributes.Item(i);
      Put(' ');
      Put(attr->NodeName());
      Put("=\"");
      WriteAttributeValue(*attr);
      Put('"');
    }
    const TDOMNode* first = element.FirstChild();
    if (!first) {
      Put("/>");
      EndLine();
      return;
    }
    const bool savedTextRun = textRun_;
    Put('>');
    if (!textRun_ && !IsText(first)) Put('\n');
    indentation_.append("  ");
    for (const TDOMNode* child = first; child; child = child->NextSibling()) {
      if (IsText(child)) textRun_ = true;
      WriteNode(*child);
    }
    if (indentation_.size() >= 2) indentation_.resize(indentation_.size() - 2);
    Indent();
    textRun_ = savedTextRun;
    Put("</");
    Put(element.NodeName());
    Put('>');
    EndLine();
  }

  // The value is the children's text; a lone text child is escaped without a copy.
  void WriteAttributeValue(const TDOMNode& attr) {
    const TDOMNode* child = attr.FirstChild();
    if (child && !child->NextSibling() && child->NodeType() == TEXT_NODE)
      WriteEscaped(static_cast<const TDOMText*>(child)->Data(), true);
    else
      WriteEscaped(attr.NodeValue(), true);
  }

  void WriteEscaped(std::string_view value, bool attribute) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      const char* replacement = nullptr;
      if (attribute) {
        if (c == '"')
          replacement = "&quot;";
        else if (c == '&')
          replacement = "&amp;";
      } else {
        if (c == '<')
          replacement = "&lt;";
        else if (c == '>')
          replacement = "&gt;";
        else if (c == '&')
          replacement = "&amp;";
      }
      if (!replacement) continue;
      Put(value.substr(runStart, i - runStart));
      Put(replacement);
      runStart = i + 1;
    }
    Put(value.substr(runStart));
  }

  TStream* target_;
  std::string buffer_;
  std::string indentation_;
  bool textRun_ = false;
};

}  // namespace

void WriteXmlStream(const TXMLDocument& document, TStream& stream) {
  TXMLWriter writer(&stream);
  writer.WriteDocument(document);
}

void WriteXmlToFile(const TXMLDocument& document, const std::string& fileName) {
  TFileStream file(fileName, FileMode::Create, 0600);
  WriteXmlStream(document, file);
  file.Flush();
}

std::string WriteXmlText(const TXMLDocument& document) {
  TXMLWriter writer(nullptr);
  writer.WriteDocument(document);
  return writer.TakeText();
}

}  // namespace tn
