/*
 * Turns XML text into a TXMLDocument by recursive descent, in one forward pass over a buffer that
 * ends in a zero byte. The two functions at the end supply that buffer and hand it to a
 * TXMLReader, whose methods share one position, pos_. A method for one construct, such as
 * ParseComment, returns false without moving when the construct does not start here, and throws
 * once it has started and proves malformed. Elements, text and comments become nodes of the
 * document being built, while processing instructions and the declarations of a document type are
 * only read past. Syntax errors surface as EXMLReadError with line and position.
 */
#include "xml/xml_read.h"

#include <algorithm>
#include <cstring>

#include "dom_factory.h"
#include "runtime/strings.h"
#include "runtime/system.h"
#include "wiped_buffer.h"

namespace tn {
namespace {

bool IsWhitespace(char c) { return c == 9 || c == 10 || c == 13 || c == 26 || c == 32; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsNameStart(char c) { return IsLetter(c) || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }
bool IsEncodingChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.'; }
// The test for zero is needed because strchr also finds the terminator of its string: without it
// the end of the text would count as a valid character.
bool IsPubidChar(char c) {
  return c == 32 || c == 13 || c == 10 || IsLetter(c) || IsDigit(c) ||
         (c != 0 && std::strchr("-'()+,./:=?;!*#@$_%", c) != nullptr);
}
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The character a predefined entity stands for, or 0 for any other name.
char PredefinedEntity(std::string_view name) {
  if (name == "amp") return '&';
  if (name == "apos") return '\'';
  if (name == "gt") return '>';
  if (name == "lt") return '<';
  if (name == "quot") return '"';
  return 0;
}

// Holds the state of one parse. Parse moves document_ out when it succeeds, so an instance serves
// for a single call. The text must stay alive and unchanged until then, since names are passed
// around as views into it.
class TXMLReader {
 public:
  // The text ends at its first zero byte; `text` must hold one after its last byte.
  TXMLReader(const char* text, std::size_t length, std::string sourceName)
      : pos_(text), start_(text), end_(text + length), sourceName_(std::move(sourceName)) {}

  // Takes the prolog, exactly one root element and then trailing comments and processing
  // instructions. A second root element is therefore reported as text after the end of the
  // document element.
  std::unique_ptr<TXMLDocument> Parse() {
    document_ = std::make_unique<TXMLReaderDocument>();
    ParseProlog();
    if (!ParseElement(document_.get())) Error("Expected element");
    ParseMisc();
    if (*pos_ != 0) Error("Text after end of document element found");
    return std::move(document_);
  }

 private:
  // --- errors -------------------------------------------------------------------------

  [[noreturn]] void Error(const std::string& description) const {
    long long line = 1, column = 1;
    for (const char* p = start_; p < pos_; ++p) {
      if (*p == 10) {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string message =
        "In " + sourceName_ + " (line " + IntToStr(line) + " pos " + IntToStr(column) + "): " + description;
    // A zero byte ends the text, so whatever was expected there is "missing"; say why.
    if (*pos_ == 0 && pos_ < end_) message += " (the text ends at a zero byte here)";
    throw EXMLReadError(message);
  }

  [[noreturn]] void ExpectError(std::string_view expected) const {
    // Quotes as many bytes as were expected, or fewer if the text ends first. Where "-->" was
    // expected and "--x" stands, the message shows "--x".
    std::size_t found = 0;
    while (found < expected.size() && pos_[found] != 0) ++found;
    Error("Expected \"" + std::string(expected) + "\", found \"" + std::string(pos_, found) + "\"");
  }

  // --- scanning -----------------------------------------------------------------------

  bool Check(std::string_view text) {
    // Either the whole text matches and is consumed, or pos_ stays where it was. Callers rely on
    // this to try one literal after another from the same place.
    for (std::size_t i = 0; i < text.size(); ++i)
      if (pos_[i] != text[i]) return false;  // stops at the zero byte
    pos_ += text.size();
    return true;
  }

  void Expect(std::string_view text) {
    if (!Check(text)) ExpectError(text);
  }

  void Expect(char c) {
    if (*pos_ != c) ExpectError(std::string_view(&c, 1));
    ++pos_;
  }

  bool SkipWhitespace() {
    // The result tells whether anything was skipped, which ExpectWhitespace and the loop in
    // ParseMarkupDeclarations depend on.
    const char* before = pos_;
    while (IsWhitespace(*pos_)) ++pos_;
    return pos_ != before;
  }

  void ExpectWhitespace() {
    if (!SkipWhitespace()) Error("Expected whitespace");
  }

  void ExpectEquals() {
    SkipWhitespace();
    if (*pos_ != '=') Error("Expected \"=\"");
    ++pos_;
    SkipWhitespace();
  }

  static bool IsQuote(char c) { return c == '"' || c == '\''; }

  // The name as it stands in the buffer.
  std::string_view ReadName() {
    // On success the name has at least one byte, which Interned needs because it takes the first
    // and last byte. The end of the text is reported as an empty found string.
    if (!IsNameStart(*pos_)) {
      const std::string found = *pos_ ? std::string(1, *pos_) : std::string();
      Error("Expected letter, \"_\" or \":\" for name, found \"" + found + "\"");
    }
    const char* begin = pos_;
    const char* end = begin + 1;  // kept in a register, not stored back per byte
    while (IsNameChar(*end)) ++end;
    pos_ = end;
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
  }

  // Names are short: compared a word or two at a time, without a call.
  static bool SameName(const std::string& known, std::string_view name) {
    // For 4 to 16 bytes, two loads that may overlap cover the whole name. With 11 bytes the words
    // start at 0 and 3 and cover bytes 0 to 7 and 3 to 10; with 5 bytes the halves cover 0 to 3
    // and 1 to 4.
    const std::size_t n = name.size();
    if (known.size() != n) return false;
    const char* a = known.data();
    const char* b = name.data();
    const auto word = [](const char* p) {
      std::uint64_t w;
      // Copied with memcpy because a name may start at any address, where a direct load through a
      // wider pointer would not be valid C++.
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    const auto half = [](const char* p) {
      std::uint32_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    if (n >= 8 && n <= 16) return word(a) == word(b) && word(a + n - 8) == word(b + n - 8);
    if (n >= 4 && n < 8) return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    return std::memcmp(a, b, n) == 0;
  }

  // Zero or more name bytes (name tokens, the version).
  std::string_view ReadNameChars() {
    const char* begin = pos_;
    while (IsNameChar(*pos_)) ++pos_;
    return std::string_view(begin, static_cast<std::size_t>(pos_ - begin));
  }

  // Names repeat from record to record; the last one seen in each of a few places is
  // taken without asking the document.
  const std::string* Interned(std::string_view name) {
    // Returns a string held by the document's arena, so nodes can share it by pointer. The name
    // must not be empty.
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    // Length, first and last byte choose the place. "Key" gives 3 * 37 + 75 * 5 + 121 = 607, and
    // 607 & 63 is 31. Names that collide simply displace each other; SameName decides whether the
    // entry really fits.
    const std::size_t place = (name.size() * 37 + first * 5 + last) & (NameCacheSize - 1);
    const std::string* cached = nameCache_[place];
    if (cached && SameName(*cached, name)) return cached;
    TDOMArena* arena = TDOMNodeFactory::DocumentArena(document_.get());
    // Once the arena counts MostSharedNames names, further ones are copied instead of interned, so
    // a text full of distinct names stops adding to the shared set. A copy still goes into the
    // cache and is reused until displaced.
    cached = arena->NameCount() < MostSharedNames ? arena->Intern(name) : arena->CopyName(name);
    nameCache_[place] = cached;
    return cached;
  }

  void Enter(const char* what) {
    // Bounds the recursion of elements and content particles, so deeply nested input ends in an
    // error instead of exhausting the stack. Each normal return pairs this with Leave; after an
    // error the count no longer matters because the parse is abandoned.
    if (++depth_ > MaxXmlNestingDepth)
      Error(std::string(what) + " nested deeper than " + IntToStr(MaxXmlNestingDepth) + " levels");
  }
  void Leave() { --depth_; }

  // Nodes are made in the reader's own document's pages and go under its own nodes, so
  // the tree operations cannot fail here.
  template <class Node, class... Args>
  Node* Append(TDOMNode* parent, Args&&... args) {
    Node* node = TDOMNodeFactory::Make<Node>(document_.get(), std::forward<Args>(args)...);
    TDOMNodeFactory::Link(parent, node);
    return node;
  }

  // --- document level -----------------------------------------------------------------

  void ParseProlog() {
    // The declaration is recognised only at the very first byte. If whitespace or a comment comes
    // before it, ParseMisc reaches it instead and ParseProcessingInstruction rejects the name.
    if (std::strncmp(pos_, "<?xml", 5) == 0) {
      pos_ += 5;
      ParseXmlDeclaration();
    }
    ParseMisc();
    if (Check("<!DOCTYPE")) {
      ParseDocumentType();
      ParseMisc();
    }
  }

  void ParseXmlDeclaration() {
    SkipWhitespace();
    Expect("version");
    SkipWhitespace();
    if (Check("=")) SkipWhitespace();
    const char quote = *pos_;
    if (!IsQuote(quote)) Error("Expected single or double quotation mark");
    ++pos_;
    // Version digits and dots are name characters, so "1.0" is read whole. The text is stored as
    // written and is not compared with known versions.
    document_->DeclaredVersion = std::string(ReadNameChars());
    Expect(quote);

    SkipWhitespace();
    if (Check("encoding")) {
      ExpectEquals();
      const char encodingQuote = *pos_;
      if (IsQuote(encodingQuote)) {
        ++pos_;
        if (!IsLetter(*pos_)) Error("Expected character (A-Z, a-z)");
        while (IsEncodingChar(*pos_)) ++pos_;
        Expect(encodingQuote);
      }
    }

    SkipWhitespace();
    if (Check("standalone")) {
      ExpectEquals();
      if (Check("'")) {
        // Word and closing quote are matched together, so "yes" followed by further letters is
        // refused. The opening quote was consumed by the test before, which is why each quote
        // style needs its own pair.
        if (!Check("yes'") && !Check("no'")) Error("Expected 'yes' or 'no'");
      } else {
        if (!Check("\"") || (!Check("yes\"") && !Check("no\""))) Error("Expected \"yes\" or \"no\"");
      }
    }
    SkipWhitespace();
    Expect("?>");
  }

  void ParseMisc() {
    for (;;) {
      // Whitespace is skipped before each attempt, so on return pos_ stands at the first byte that
      // belongs to neither whitespace, a comment nor a processing instruction.
      SkipWhitespace();
      if (!ParseComment(document_.get()) && !ParseProcessingInstruction()) return;
    }
  }

  void ParseDocumentType() {
    SkipWhitespace();
    // ReadName runs as an argument here, so a missing name raises its error before a document type
    // is made.
    document_->SetDocType(TDOMNodeFactory::Make<TXMLReaderDocumentType>(document_.get(), ReadName()));
    SkipWhitespace();
    if (Check("[")) {
      ParseInternalSubset();
      SkipWhitespace();
      Expect(">");
    } else if (!Check(">")) {
      ParseExternalId();
      SkipWhitespace();
      if (Check("[")) {
        ParseInternalSubset();
        SkipWhitespace();
      }
      Expect(">");
    }
  }

  // --- content ------------------------------------------------------------------------

  bool ParseElement(TDOMNode* parent) {
    // Looks at two bytes without consuming them. An end tag has "/" second and so fails here,
    // which lets the content loop of the enclosing element finish.
    if (pos_[0] != '<' || !IsNameStart(pos_[1])) return false;
    Enter("Elements");
    ++pos_;
    TDOMElement* element = TDOMNodeFactory::MakeElement(document_.get(), Interned(ReadName()));
    // Linked before its attributes and content are read, so children are added to a node that
    // already has its place in the tree.
    TDOMNodeFactory::Link(parent, element);
    SkipWhitespace();
    // Once set, until the start tag ends: repeated names are settled there.
    bool unchecked = false;
    for (;;) {
      if (Check("/>")) {
        if (unchecked) TDOMNodeFactory::ResolveRepeatedAttributes(element);
        Leave();
        return true;
      }
      if (Check(">")) break;
      // The name is interned before the value is read, and the same pointer serves whichever of
      // the two value paths is taken.
      const std::string* name = Interned(ReadName());
      ExpectEquals();
      // Once true it stays true until the tag ends, and the element is not asked again. From then
      // on attributes are appended without looking for an earlier one of the same name, so both
      // ways out of the tag must call ResolveRepeatedAttributes.
      unchecked = unchecked || TDOMNodeFactory::AppendsAttributesUnchecked(element);
      // A repeated name takes the earlier one's place; the earlier one is dropped.
      if (!ParseSimpleAttributeValue(element, name, unchecked)) {
        std::unique_ptr<TDOMAttr> attr(TDOMNodeFactory::MakeAttr(document_.get(), name));
        TDOMAttr* current = attr.get();
        if (unchecked) {
          // The unique_ptr lets go only after the attribute is attached, so a throw from the call
          // before does not leave it without an owner.
          TDOMNodeFactory::AppendAttribute(element, current);
          attr.release();
        } else {
          std::unique_ptr<TDOMNode> replaced(element->Attributes()->SetNamedItem(current));
          attr.release();
        }
        ParseAttributeValue(current);
      }
      SkipWhitespace();
    }
    if (unchecked) TDOMNodeFactory::ResolveRepeatedAttributes(element);

    SkipWhitespace();
    bool references = false;
    for (;;) {
      // Each alternative consumes something when it returns true, so the loop always advances. It
      // ends at an end tag, at the end of the text or at markup none of them accepts, and the
      // Expect below reports the last two.
      if (ParseCharData(element) || ParseCDATASection(element) || ParseProcessingInstruction() ||
          ParseComment(element) || ParseElement(element))
        continue;
      if (!ParseReference(element)) break;
      references = true;
    }
    Expect("</");
    if (ReadName() != element->NodeName()) Error("Unmatching element end tag");
    SkipWhitespace();
    Expect(">");
    // Done after all children are read, because resolving looks at the neighbours on both sides.
    // Elements that met no reference skip the extra walk over their children.
    if (references) ResolvePredefinedEntities(element);
    Leave();
    return true;
  }

  // The general rule for values: plain stretches become text children and named references become
  // reference nodes. In "a&amp;b&foo;" the children are first a, amp, b and foo; resolving then
  // leaves the text "a&b" followed by the reference foo.
  void ParseAttributeValue(TDOMAttr* attr) {
    const char quote = *pos_;
    if (!IsQuote(quote)) Error("Expected quotation marks");
    ++pos_;
    const char* run = pos_;
    for (;;) {
      const char c = *pos_;
      if (c == quote) {
        // AppendText ignores an empty stretch, so a value that is empty or starts or ends with a
        // reference gets no empty text nodes.
        AppendText(attr, run, pos_);
        ++pos_;
        break;
      }
      if (c == 0) Expect(quote);  // not closed before the end of the text
      if (c == '&') {
        AppendText(attr, run, pos_);
        ParseReference(attr);
        run = pos_;
        continue;
      }
      ++pos_;
    }
    ResolvePredefinedEntities(attr);
  }

  // A value of plain bytes and predefined references only ends as one text child, the
  // references resolved: the element keeps it with the name, without an attribute node.
  // Any other value is left for the general rule, with the position unchanged.
  bool ParseSimpleAttributeValue(TDOMElement* element, const std::string* name, bool unchecked) {
    // Works in two passes: the first only looks, and may return false with neither the element nor
    // pos_ touched; the second stores the value. That is why ParseElement can fall back to the
    // general rule on the same input.
    const char quote = *pos_;
    if (!IsQuote(quote)) return false;  // the general rule reports it
    const char* begin = pos_ + 1;
    const char* p = begin;
    bool references = false;
    for (;; ++p) {
      const char c = *p;
      if (c == quote) break;
      if (c == 0) return false;
      if (c == '&') {
        std::size_t length = 0;
        if (!PredefinedReference(p, length)) return false;
        references = true;
        // Leaves p on the semicolon, and the loop's own step then moves past it.
        p += length - 1;
      }
    }
    const auto size = static_cast<std::size_t>(p - begin);
    TDOMArena* arena = TDOMNodeFactory::DocumentArena(document_.get());
    // Nothing can send the value to the general rule from here on, so the element may be changed.
    // Both calls return the place where the value's text is to be written.
    TDOMChars& text = unchecked ? TDOMNodeFactory::AppendAttributeText(element, name, size != 0)
                                : TDOMNodeFactory::PutAttributeText(element, name, size != 0);
    if (size != 0 && !references) {
      text.Assign(arena, std::string_view(begin, size));
    } else if (size != 0) {
      // The raw size is an upper limit, since each reference shrinks to one character. For
      // "a&lt;b" room for 6 bytes is taken, 3 are written as "a<b", and Truncate cuts the rest.
      char* out = text.Overwrite(arena, size);
      std::size_t used = 0;
      for (const char* q = begin; q < p; ++q) {
        std::size_t length = 0;
        const char c = *q == '&' ? PredefinedReference(q, length) : 0;
        out[used++] = c ? c : *q;
        if (c) q += length - 1;
      }
      text.Truncate(used);
    }
    pos_ = p + 1;
    return true;
  }

  // The character of "&amp;", "&apos;", "&gt;", "&lt;" or "&quot;" at p, and its length.
  static char PredefinedReference(const char* p, std::size_t& length) {
    static constexpr struct {
      std::string_view text;
      char c;
    } references[] = {{"&amp;", '&'}, {"&apos;", '\''}, {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'}};
    // The semicolon is part of each entry, so "&ampx;" does not match "&amp;". strncmp stops at a
    // zero byte, so a reference cut off by the end of the text is compared without reading beyond
    // it.
    for (const auto& reference : references) {
      if (std::strncmp(p, reference.text.data(), reference.text.size()) == 0) {
        length = reference.text.size();
        return reference.c;
      }
    }
    return 0;
  }

  void AppendText(TDOMNode* parent, const char* begin, const char* end) {
    if (begin != end)
      Append<TDOMText>(parent, std::string_view(begin, static_cast<std::size_t>(end - begin)));
  }

  bool ParseCharData(TDOMNode* parent) {
    // A stretch of nothing but whitespace is consumed without making a node, and still returns
    // true so that the content loop goes on. This keeps indentation between elements out of the
    // tree.
    const char* begin = pos_;
    bool significant = false;
    for (char c = *pos_; c != '<' && c != '&' && c != 0; c = *++pos_)
      if (!IsWhitespace(c)) significant = true;
    if (pos_ == begin) return false;
    if (significant) AppendText(parent, begin, pos_);
    return true;
  }

  bool ParseCDATASection(TDOMNode* parent) {
    if (!Check("<![CDATA[")) return false;
    // Everything up to the first "]]>" is taken as it stands, with no references resolved. If the
    // text ends first, the Expect below raises the error.
    const char* begin = pos_;
    while (*pos_ != 0 && !(pos_[0] == ']' && pos_[1] == ']' && pos_[2] == '>')) ++pos_;
    const char* end = pos_;
    Expect("]]>");
    Append<TDOMCDATASection>(parent, std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return true;
  }

  bool ParseComment(TDOMNode* parent) {
    if (!Check("<!--")) return false;
    // Stops at the first "--", not at "-->", because XML allows no double hyphen inside a comment.
    // A comment such as "a--b" is thus reported at the hyphens.
    const char* begin = pos_;
    while (*pos_ != 0 && !(pos_[0] == '-' && pos_[1] == '-')) ++pos_;
    const char* end = pos_;
    Expect("-->");
    Append<TDOMComment>(parent, std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return true;
  }

  bool ParseProcessingInstruction() {
    if (!Check("<?")) return false;
    if (UpCase(pos_[0]) == 'X' && UpCase(pos_[1]) == 'M' && UpCase(pos_[2]) == 'L')
      Error("\"<?xml\" processing instruction not allowed here");
    // Only the target name and the closing "?>" are required, and no node is made. Content must be
    // set off from the name by whitespace; otherwise "?>" has to follow at once.
    ReadName();
    if (IsWhitespace(*pos_))
      while (*pos_ != 0 && !(pos_[0] == '?' && pos_[1] == '>')) ++pos_;
    Expect("?>");
    return true;
  }

  bool ParseReference(TDOMNode* parent) {
    if (*pos_ != '&') return false;
    ++pos_;
    if (Check("#")) {
      if (Check("x"))
        while (IsHexDigit(*pos_)) ++pos_;
      else
        while (IsDigit(*pos_)) ++pos_;
    } else {
      Append<TDOMEntityReference>(parent, ReadName());
    }
    Expect(";");
    return true;
  }

  bool ParseParameterEntityReference() {
    if (!Check("%")) return false;
    ReadName();
    Expect(";");
    return true;
  }

  // Text, a predefined reference and text end as one text node.
  static void ResolvePredefinedEntities(TDOMNode* parent) {
    TDOMNode* child = parent->FirstChild();
    while (child) {
      // Fetched before any change, because the reference may be removed below. When the following
      // text is merged away too, next is moved on past it.
      TDOMNode* next = child->NextSibling();
      const char c = child->NodeType() == ENTITY_REFERENCE_NODE ? PredefinedEntity(child->NodeName()) : 0;
      if (c != 0) {
        // Looking back first lets runs of references gather in one node. For "&lt;&gt;" the first
        // becomes a new text "<", and the second finds that text before it and extends it to "<>".
        TDOMNode* previous = child->PreviousSibling();
        const char text[1] = {c};
        if (IsPlainText(previous)) {
          auto* merged = static_cast<TDOMText*>(previous);
          merged->AppendData(std::string_view(text, 1));
          parent->RemoveChild(child);
          if (IsPlainText(next)) {
            merged->AppendData(static_cast<TDOMText*>(next)->Data());
            TDOMNode* after = next->NextSibling();
            parent->RemoveChild(next);
            next = after;
          }
        } else if (IsPlainText(next)) {
          // With no text before it, the character goes to the front of the text that follows:
          // "&lt;b" becomes "<b" in the existing node.
          static_cast<TDOMText*>(next)->InsertData(0, std::string_view(text, 1));
          parent->RemoveChild(child);
        } else {
          std::unique_ptr<TDOMText> replacement(
              TDOMNodeFactory::Make<TDOMText>(parent->OwnerDocument(), std::string_view(text, 1)));
          parent->ReplaceChild(replacement.get(), child);
          // Given up only after ReplaceChild has put the node into the tree; if that call throws,
          // the unique_ptr still frees it.
          replacement.release();
        }
      }
      child = next;
    }
  }

  // Only plain text takes in a resolved character: written back as a CDATA section it
  // could form "]]>" and end the section early.
  static bool IsPlainText(const TDOMNode* node) { return node && node->NodeType() == TEXT_NODE; }

  // --- document type ------------------------------------------------------------------

  void ParseInternalSubset() {
    // Alternates between runs of declarations and parameter entity references until neither makes
    // progress. Whatever stops the loop must then be the closing bracket.
    for (;;) {
      SkipWhitespace();
      if (ParseMarkupDeclarations() || ParseParameterEntityReference()) continue;
      break;
    }
    Expect("]");
  }

  bool ParseMarkupDeclarations() {
    bool any = false;
    // SkipWhitespace comes last and counts as progress, so declarations separated by blanks are
    // read in one run. The loop ends at the first pass that consumes nothing.
    while (ParseElementDeclaration() || ParseAttributeListDeclaration() || ParseEntityDeclaration() ||
           ParseNotationDeclaration() || ParseProcessingInstruction() || ParseComment(document_.get()) ||
           SkipWhitespace())
      any = true;
    return any;
  }

  bool ParseElementDeclaration() {
    if (!Check("<!ELEMENT")) return false;
    ExpectWhitespace();
    ReadName();
    ExpectWhitespace();
    if (Check("EMPTY") || Check("ANY")) {
    } else if (Check("(")) {
      SkipWhitespace();
      if (Check("#PCDATA")) {
        SkipWhitespace();
        if (!Check(")")) {
          do {
            Expect("|");
            SkipWhitespace();
            ReadName();
          } while (!Check(")*"));
        }
      } else {
        ParseChoiceOrSequence();
      }
    } else {
      Error("Invalid content specification");
    }
    SkipWhitespace();
    Expect(">");
    return true;
  }

  // After the opening parenthesis, up to and including the closing one and its suffix.
  void ParseChoiceOrSequence() {
    Enter("Content particles");
    SkipWhitespace();
    ParseContentParticle();
    SkipWhitespace();
    // The first separator settles whether this is a choice or a sequence, and later ones must
    // equal it. In "(a,b|c)" the comma is fixed after a, so the bar after b is an error. Each
    // nested group has its own separator.
    char separator = 0;
    while (!Check(")")) {
      if (separator == 0) {
        if (*pos_ != '|' && *pos_ != ',') Error("Expected \"|\" or \",\"");
        separator = *pos_++;
      } else {
        Expect(separator);
      }
      SkipWhitespace();
      ParseContentParticle();
      SkipWhitespace();
    }
    SkipOccurrence();
    Leave();
  }

  void ParseContentParticle() {
    // Calls back into ParseChoiceOrSequence for a nested group, which reads its own suffix; only a
    // plain name has its suffix skipped here.
    if (Check("(")) {
      ParseChoiceOrSequence();
    } else {
      ReadName();
      SkipOccurrence();
    }
  }

  void SkipOccurrence() {
    if (*pos_ == '?' || *pos_ == '*' || *pos_ == '+') ++pos_;
  }

  bool ParseAttributeListDeclaration() {
    if (!Check("<!ATTLIST")) return false;
    ExpectWhitespace();
    ReadName();
    SkipWhitespace();
    while (!Check(">")) {
      ReadName();
      ExpectWhitespace();
      ParseAttributeType();
      ExpectWhitespace();
      if (!Check("#REQUIRED") && !Check("#IMPLIED")) {
        if (Check("#FIXED")) SkipWhitespace();
        // A default value follows the same syntax as a value in a start tag, so the same method
        // reads it. It needs a node to fill, and this local one is dropped with its children at
        // the end of the block.
        TDOMAttr detached(document_.get(), "");
        ParseAttributeValue(&detached);
      }
      SkipWhitespace();
    }
    return true;
  }

  void ParseAttributeType() {
    // Longer keywords first, so that each matches as a whole.
    static constexpr std::string_view keywords[] = {"CDATA",    "IDREFS", "IDREF",    "ID",
                                                    "ENTITIES", "ENTITY", "NMTOKENS", "NMTOKEN"};
    for (std::string_view keyword : keywords)
      if (Check(keyword)) return;
    if (Check("NOTATION")) {
      ExpectWhitespace();
      Expect("(");
      ParseEnumeration(true);
    } else if (Check("(")) {
      ParseEnumeration(false);
    } else {
      Error("Invalid tokenized type");
    }
  }

  // Names (or name tokens, which may be empty) separated by bars, up to ")".
  void ParseEnumeration(bool names) {
    // Notation types list names, while plain enumerations list tokens, which may begin with a
    // digit: "(1|2)" passes only with names false.
    auto item = [&] {
      if (names)
        ReadName();
      else
        ReadNameChars();
    };
    SkipWhitespace();
    item();
    SkipWhitespace();
    while (!Check(")")) {
      Expect("|");
      SkipWhitespace();
      item();
      SkipWhitespace();
    }
  }

  bool ParseEntityDeclaration() {
    if (!Check("<!ENTITY")) return false;
    ExpectWhitespace();
    // Entities are attached nowhere and nothing reads them; each goes when its
    // declaration is read.
    std::unique_ptr<TDOMEntity> entity;
    if (Check("%")) {
      ExpectWhitespace();
      entity.reset(TDOMNodeFactory::Make<TDOMEntity>(document_.get(), ReadName()));
      ExpectWhitespace();
      if (!ParseEntityValue(entity.get()) && !ParseExternalId())
        Error("Expected entity value or external ID");
    } else {
      entity.reset(TDOMNodeFactory::Make<TDOMEntity>(document_.get(), ReadName()));
      ExpectWhitespace();
      if (!ParseEntityValue(entity.get())) {
        if (!ParseExternalId()) Error("Expected external ID");
        // An unparsed entity names its notation; a parsed external one has none.
        const char* before = pos_;
        if (SkipWhitespace() && Check("NDATA")) {
          ExpectWhitespace();
          ReadName();
        } else {
          pos_ = before;
        }
      }
    }
    SkipWhitespace();
    Expect(">");
    return true;
  }

  bool ParseEntityValue(TDOMEntity* entity) {
    const char quote = *pos_;
    if (!IsQuote(quote)) return false;
    ++pos_;
    for (;;) {
      const char c = *pos_;
      if (c == quote) break;
      if (c == 0) Expect(quote);  // not closed before the end of the text
      // Keeps reference nodes but not the plain text between them, which is stepped over a byte at
      // a time. A "%" or "&" always starts a reference here, so either one standing alone is an
      // error.
      if (!ParseParameterEntityReference() && !ParseReference(entity)) ++pos_;
    }
    ++pos_;
    return true;
  }

  bool ParseNotationDeclaration() {
    if (!Check("<!NOTATION")) return false;
    ExpectWhitespace();
    ReadName();
    ExpectWhitespace();
    if (!ParseExternalId()) {
      if (!Check("PUBLIC")) Error("Expected external or public ID");
      ExpectWhitespace();
      ParsePublicIdLiteral();
    }
    SkipWhitespace();
    Expect(">");
    return true;
  }

  bool ParseExternalId() {
    if (Check("SYSTEM")) {
      ExpectWhitespace();
      ParseSystemLiteral();
      return true;
    }
    if (Check("PUBLIC")) {
      ExpectWhitespace();
      ParsePublicIdLiteral();
      ExpectWhitespace();
      ParseSystemLiteral();
      return true;
    }
    return false;
  }

  void ParseSystemLiteral() {
    const char quote = *pos_;
    if (!IsQuote(quote)) return;
    ++pos_;
    while (*pos_ != 0 && *pos_ != quote) ++pos_;
    Expect(quote);
  }

  void ParsePublicIdLiteral() {
    const char quote = *pos_;
    if (!IsQuote(quote)) Error("Expected quotation marks");
    // The closing quote is tested before the character class because the apostrophe is itself a
    // valid public ID character. Without that test a literal in single quotes would run past its
    // end.
    ++pos_;
    while (*pos_ != quote && IsPubidChar(*pos_)) ++pos_;
    Expect(quote);
  }

  const char* pos_;
  const char* start_;
  // Used only in error messages, to tell a zero byte inside the text from the one that ends it.
  const char* end_;
  std::string sourceName_;
  std::unique_ptr<TXMLReaderDocument> document_;
  // Shared by elements and content particles. The document type is finished before the root
  // element opens, so the two never add up.
  int depth_ = 0;
  // Must stay a power of two, because Interned uses NameCacheSize - 1 as a bit mask.
  static constexpr std::size_t NameCacheSize = 64;
  static constexpr std::size_t MostSharedNames = 1000;
  // The strings belong to the arena of document_, so these pointers are good only while that
  // document lives. Empty places are null.
  const std::string* nameCache_[NameCacheSize] = {};
};

}  // namespace

// Returns null for an empty text, which callers must tell apart from a document; malformed text
// throws instead.
std::unique_ptr<TXMLDocument> ReadXmlText(std::string_view text, const std::string& sourceName) {
  if (text.empty()) return nullptr;
  // The text and the zero byte that ends it; the key ring in plain text, so the buffer
  // is wiped before it goes, whatever the parse does.
  TWipedBuffer buffer(text.size() + 1);
  std::memcpy(buffer.Data(), text.data(), text.size());
  buffer.Data()[text.size()] = 0;
  return TXMLReader(buffer.Data(), text.size(), sourceName).Parse();
}

std::unique_ptr<TXMLDocument> ReadXmlStream(TStream& stream, const std::string& sourceName) {
  if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
    // A memory stream's bytes are a string, so the zero byte that ends the text is
    // already there: no copy of the key ring is made.
    const std::string& bytes = memory->Bytes();
    // A negative position counts as 0. With 10 bytes and position 4, the reader gets the last 6
    // bytes, and line and position in errors count from there.
    const auto position = static_cast<std::size_t>(std::max<std::int64_t>(memory->Position(), 0));
    if (position >= bytes.size()) return nullptr;
    // Moved to the end before parsing, so the stream counts as consumed even if the parse throws.
    memory->SetPosition(static_cast<std::int64_t>(bytes.size()));
    return TXMLReader(bytes.c_str() + position, bytes.size() - position, sourceName).Parse();
  }
  // Only what lies between the current position and the end is read. A stream already at its end
  // gives null, just as an empty text does.
  const std::int64_t size = stream.Size() - stream.Position();
  if (size <= 0) return nullptr;
  const auto length = static_cast<std::size_t>(size);
  TWipedBuffer buffer(length + 1);
  stream.ReadBuffer(buffer.Data(), length);
  buffer.Data()[length] = 0;
  return TXMLReader(buffer.Data(), length, sourceName).Parse();
}

}  // namespace tn
