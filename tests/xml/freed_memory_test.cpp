// Every block this program gives back to the heap is searched for a marker password
// while a case runs: reading, building, changing, writing and releasing trees must leave
// it in none. With the wiping switched off the same case must leave it somewhere, which
// shows that the search sees the memory the wiping cleans.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/stream.h"
#include "runtime/system.h"
#include "xml/dom.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

constexpr char Marker[] = "Mq7#xQ!v9-marker-Zr";
bool watching = false;
int blocksWithMarker = 0;

void Inspect(void* block) {
  if (!watching || !block) return;
  const std::size_t size = malloc_usable_size(block);
  if (memmem(block, size, Marker, sizeof(Marker) - 1)) ++blocksWithMarker;
}

}  // namespace

// GCC takes the free inside these replacements, once inlined into a delete expression,
// for a free of memory that new gave.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Each fresh block is filled first: the heap may hand back memory that held the test's
// own input, and the search must see only what was written after allocation.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size ? size : 1)) {
    std::memset(block, 0xA5, malloc_usable_size(block));
    return block;
  }
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  Inspect(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Inspect(block);
  std::free(block);
}

namespace tn {
namespace {

// The marker in the middle of other text, so that no piece of the test's own making
// holds it whole.
std::string WithMarker(const std::string& before, const std::string& after) {
  return before + Marker + after;
}

std::string KeyRingText(int records) {
  std::string text = "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"p\">\n";
  for (int i = 0; i < records; ++i)
    text += "    <Item description=\"d" + std::to_string(i) + "\" password=\"" + WithMarker("x", "&amp;y") +
            "\" memo=\"" + WithMarker("&lt;", "") + "\"/>\n";
  text += "  </Page>\n</TresnikData>\n";
  return text;
}

// Reads the bytes of a text it does not own and swallows what is written, as a file would.
class TTextStream : public TStream {
 public:
  explicit TTextStream(std::string_view text) : text_(text) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t n = std::min(count, text_.size() - position_);
    std::memcpy(buffer, text_.data() + position_, n);
    position_ += n;
    return n;
  }
  std::size_t Write(const void*, std::size_t count) override { return count; }
  std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
  void SetPosition(std::int64_t position) override { position_ = static_cast<std::size_t>(position); }
  std::int64_t Size() const override { return static_cast<std::int64_t>(text_.size()); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Each case works with texts made before the watch starts and wiped by the test after.
struct Case {
  const char* name;
  std::function<void(const std::string& input)> work;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The caller's copy of written text is the caller's to wipe.
void WriteAndWipe(const TXMLDocument& doc) {
  std::string text = WriteXmlText(doc);
  SecureWipe(text.data(), text.capacity());
}

class FreedMemory : public ::testing::TestWithParam<Case> {
 protected:
  int BlocksWithMarkerAfter(bool wiping) {
    std::string input = KeyRingText(2000);  // more than a writer block and a page
    SetWipingForTest(wiping);
    blocksWithMarker = 0;
    watching = true;
    GetParam().work(input);
    ReleaseSpareDOMPages();
    watching = false;
    SetWipingForTest(true);
    SecureWipe(input.data(), input.capacity());
    return blocksWithMarker;
  }
};

TEST_P(FreedMemory, NoFreedBlockHoldsThePassword) { EXPECT_EQ(BlocksWithMarkerAfter(true), 0); }

TEST_P(FreedMemory, WithoutWipingTheSearchFindsIt) { EXPECT_GT(BlocksWithMarkerAfter(false), 0); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FreedMemory,
    ::testing::Values(
        Case{"read_text_and_release",
             [](const std::string& input) { ReadXmlText(input, "<Stream>").reset(); }},
        Case{"read_a_stream_write_and_release",
             [](const std::string& input) {
               // A stream other than a memory stream is read into a buffer of the reader's.
               TTextStream stream(input);
               auto doc = ReadXmlStream(stream, "<Stream>");
               WriteXmlStream(*doc, stream);
               WriteAndWipe(*doc);
             }},
        Case{"a_failed_read_releases_what_it_built",
             [](const std::string& input) {
               std::string broken = input.substr(0, input.size() - 8);
               EXPECT_THROW(ReadXmlText(broken, "<Stream>"), EXMLReadError);
               SecureWipe(broken.data(), broken.capacity());
             }},
        Case{"values_replaced_grown_and_removed",
             [](const std::string& input) {
               auto doc = ReadXmlText(input, "<Stream>");
               TDOMElement* page = static_cast<TDOMElement*>(doc->DocumentElement()->FirstChild());
               auto* item = static_cast<TDOMElement*>(page->FirstChild());
               item->SetAttribute("password", "short");  // the old value was longer
               TDOMNode* memo = item->Attributes()->Item(2);
               static_cast<TDOMText*>(memo->FirstChild())->AppendData(std::string(600, 'm'));  // grows
               page->RemoveChild(page->LastChild());
               page->ReplaceChild(doc->CreateElement("Item"), page->FirstChild()->NextSibling());
               WriteAndWipe(*doc);
             }},
        Case{"nodes_made_and_deleted_by_the_caller",
             [](const std::string& input) {
               TXMLDocument doc;
               const std::string_view value(input.data() + input.find(Marker) - 1, sizeof(Marker) + 5);
               std::unique_ptr<TDOMElement> loose(doc.CreateElement("Item"));
               loose->SetAttribute("password", value);
               TDOMElement* kept = doc.CreateElement("Item");  // never inserted, never deleted
               kept->SetAttribute("password", value);
               std::unique_ptr<TDOMText> text(new TDOMText(&doc, value));  // on the heap
               doc.AppendChild(doc.CreateElement("TresnikData"))->AppendChild(text.release());
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tn
