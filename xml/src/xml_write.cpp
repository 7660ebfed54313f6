#include "xml/xml_write.h"

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <vector>

#include "runtime/system.h"
#include "dom_factory.h"
#include "wiped_buffer.h"

namespace tn {
namespace {

// Collects the text in blocks of its own and hands it to the target a block at a time
// (a file stream would otherwise see one system call per name and punctuation group).
// Without a target the blocks are kept and joined at the end into a text of the exact
// size: no buffer ever grows, so none holding part of the key ring is given back unwiped.
class TXMLWriter {
 public:
  explicit TXMLWriter(TStream* target) : target_(target) { blocks_.emplace_back(BlockSize); }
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
    if (target_) Flush();
  }

  std::string TakeText() {
    std::size_t size = used_;
    for (std::size_t i = 0; i + 1 < blocks_.size(); ++i) size += blocks_[i].Size();
    std::string text(size, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const std::size_t n = i + 1 < blocks_.size() ? blocks_[i].Size() : used_;
      std::memcpy(out, blocks_[i].Data(), n);
      out += n;
    }
    return text;
  }

 private:
  static constexpr std::size_t BlockSize = 64 * 1024;

  char* Block() const { return blocks_.back().Data(); }

  void Put(std::string_view text) {
    if (text.size() <= BlockSize - used_) {
      if (text.empty()) return;  // an empty text may have no bytes at all
      std::memcpy(Block() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    PutAcross(text);
  }
  void PutAcross(std::string_view text) {
    while (!text.empty()) {
      if (used_ == BlockSize) NextBlock();
      const std::size_t n = std::min(text.size(), BlockSize - used_);
      std::memcpy(Block() + used_, text.data(), n);
      used_ += n;
      text.remove_prefix(n);
    }
  }
  void Put(char c) {
    if (used_ == BlockSize) NextBlock();
    Block()[used_++] = c;
  }
  void PutLine(std::string_view text) {
    Put(text);
    Put('\n');
  }
  void NextBlock() {
    if (target_) {
      Flush();
      return;
    }
    blocks_.emplace_back(BlockSize);
    used_ = 0;
  }
  void Flush() {
    if (used_ == 0) return;
    target_->WriteBuffer(Block(), used_);
    WipeBeforeRelease(Block(), used_);
    used_ = 0;
  }

  static bool IsText(const TDOMNode* node) {
    return node->NodeType() == TEXT_NODE || node->NodeType() == CDATA_SECTION_NODE;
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

  void WriteDelimited(std::string_view open, std::string_view value, std::string_view close) {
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
      const TDOMNodeFactory::AttributeView attr =
          TDOMNodeFactory::ViewAttribute(attributes, static_cast<std::uint32_t>(i));
      Put(' ');
      Put(attr.node ? attr.node->NodeName() : *attr.name);
      Put("=\"");
      if (attr.node)
        WriteAttributeValue(*attr.node);
      else
        WriteEscaped(attr.text, true);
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

  // The value is the children's text, escaped piece by piece without a copy.
  void WriteAttributeValue(const TDOMNode& attr) {
    std::string_view text;
    if (attr.NodeType() == ATTRIBUTE_NODE &&
        TDOMNodeFactory::InlineText(static_cast<const TDOMAttr&>(attr), text)) {
      WriteEscaped(text, true);
      return;
    }
    for (const TDOMNode* child = attr.FirstChild(); child; child = child->NextSibling()) {
      switch (child->NodeType()) {
        case ENTITY_REFERENCE_NODE:
          WriteEscaped("&", true);
          WriteEscaped(child->NodeName(), true);
          Put(';');
          break;
        case TEXT_NODE:
        case CDATA_SECTION_NODE:
        case COMMENT_NODE: WriteEscaped(static_cast<const TDOMCharacterData*>(child)->Data(), true); break;
        default: WriteEscaped(child->NodeValue(), true); break;
      }
    }
  }

  void WriteEscaped(std::string_view value, bool attribute) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      const char* replacement = nullptr;
      if (attribute) {
        // A raw "<" in an attribute value is not well-formed: other readers would refuse the
        // key ring of anyone whose password holds one.
        if (c == '"')
          replacement = "&quot;";
        else if (c == '&')
          replacement = "&amp;";
        else if (c == '<')
          replacement = "&lt;";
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
  std::vector<TWipedBuffer> blocks_;  // only the last one is being filled
  std::size_t used_ = 0;              // of the last block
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
