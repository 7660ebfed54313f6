// Key rings read and written by our reader and writer and, on the same bytes in the same
// process, by libxml2 and pugixml. Reading counts the release of the tree, for every
// reader alike: a user waits for both. Writing goes into a fresh buffer on every side.
//
// Run from a Release build: build/.../bench/xml/xml_bench [--paired_only]
// The Google Benchmark table comes first (skipped with --paired_only), then (unless a
// --benchmark_filter picks part of the table) the ratios
// measured in alternation: short timed runs of ours and of the other side back to back,
// many times over, the median of the pairs' ratios.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "runtime/stream.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

constexpr int RecordsPerPage = 1000;

tn::TDOMElement* Add(tn::TDOMNode* parent, const char* name) {
  return static_cast<tn::TDOMElement*>(parent->AppendChild(parent->OwnerDocument()->CreateElement(name)));
}

// Records as a person keeps them: every field filled, a memo with a line break and an
// ampersand now and then, dates in the short form.
std::string MakeKeyRing(int pages) {
  static const char* const columns[] = {"user", "password",    "URL",        "serial_number",
                                        "memo", "last_update", "expiry_date"};
  tn::TXMLDocument doc;
  tn::TDOMElement* root = Add(&doc, "TresnikData");
  for (int p = 0; p < pages; ++p) {
    tn::TDOMElement* page = Add(root, "Page");
    page->SetAttribute("name", "Page " + std::to_string(p));
    page->SetAttribute("info", "Accounts of group " + std::to_string(p) + " & friends");
    tn::TDOMElement* style = Add(page, "Style");
    style->SetAttribute("Application", "/usr/bin/firefox");
    tn::TDOMElement* columnStyle = Add(style, "ColumnStyle");
    for (int c = 0; c < 7; ++c) {
      tn::TDOMElement* column = Add(columnStyle, "Column");
      column->SetAttribute("name", columns[c]);
      column->SetAttribute("order", std::to_string(c + 3));
      column->SetAttribute("disp", c % 3 ? "TRUE" : "FALSE");
    }
    for (int r = 0; r < RecordsPerPage; ++r) {
      const std::string n = std::to_string(p * RecordsPerPage + r);
      tn::TDOMElement* item = Add(page, "Item");
      item->SetAttribute("icon", "/home/user/icons/shop" + n + ".ico");
      item->SetAttribute("description", "Shop account " + n);
      item->SetAttribute("user", "user" + n + "@mail.example");
      item->SetAttribute("password", "x9\"Qe!" + n + "&Zr#tP2w");
      item->SetAttribute("URL", "https://shop" + n + ".example.com/login?lang=en&id=" + n);
      item->SetAttribute("serial_number", "SN-" + n + "-4711-0815-AB");
      item->SetAttribute("memo", "Customer " + n + "\nPIN & TAN by mail");
      item->SetAttribute("last_update", "2024/03/1" + std::to_string(r % 10));
      item->SetAttribute("expiry_date", "2026/12/2" + std::to_string(r % 10));
      if (r % 4 == 0) item->SetAttribute("ExpireCheck", "FALSE");
    }
  }
  return tn::WriteXmlText(doc);
}

// 10,000 records, about 3.5 MB.
const std::string& KeyRing() {
  static const std::string text = MakeKeyRing(10);
  return text;
}

// One element with that many attributes of distinct names.
std::string MakeManyAttributes(int count) {
  std::string out = "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Item";
  for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"v" + std::to_string(i % 1000) + "\"";
  out += "/>\n</TresnikData>\n";
  return out;
}

// A million attributes, about 15 MB.
const std::string& ManyAttributeText() {
  static const std::string text = MakeManyAttributes(1000000);
  return text;
}

// An ordinary key ring of about the same size.
const std::string& SameSizeKeyRing() {
  static const std::string text = [] {
    const double pages =
        static_cast<double>(ManyAttributeText().size()) / static_cast<double>(KeyRing().size()) * 10;
    return MakeKeyRing(static_cast<int>(pages + 0.5));
  }();
  return text;
}

// --- the pieces of work -----------------------------------------------------------------

// The stream is made once: what the program reads from is the decrypted memory stream.
struct OursReader {
  explicit OursReader(const std::string& text) : stream(text) {}
  void operator()() {
    stream.SetPosition(0);
    auto doc = tn::ReadXmlStream(stream, "<Stream>");
    if (!doc) std::abort();
    benchmark::DoNotOptimize(doc.get());
  }
  tn::TMemoryStream stream;
};

void Libxml2ReadAndRelease(const std::string& text) {
  xmlDocPtr doc =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "keys.xml", nullptr, XML_PARSE_HUGE);
  if (!doc) std::abort();
  benchmark::DoNotOptimize(doc);
  xmlFreeDoc(doc);
}

void PugixmlReadAndRelease(const std::string& text) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) std::abort();
  benchmark::DoNotOptimize(doc.first_child());
}

void Libxml2Write(xmlDocPtr doc) {
  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc, &out, &size);
  benchmark::DoNotOptimize(out);
  xmlFree(out);
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void PugixmlWrite(const pugi::xml_document& doc) {
  StringWriter writer;
  doc.save(writer, "  ");
  benchmark::DoNotOptimize(writer.out.data());
}

// --- Google Benchmark table -------------------------------------------------------------

void SetBytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_OursRead(benchmark::State& state) {
  OursReader read(KeyRing());
  for (auto _ : state) read();
  SetBytes(state, KeyRing());
}

void BM_Libxml2Read(benchmark::State& state) {
  for (auto _ : state) Libxml2ReadAndRelease(KeyRing());
  SetBytes(state, KeyRing());
}

void BM_PugixmlRead(benchmark::State& state) {
  for (auto _ : state) PugixmlReadAndRelease(KeyRing());
  SetBytes(state, KeyRing());
}

void BM_OursWrite(benchmark::State& state) {
  auto doc = tn::ReadXmlText(KeyRing(), "<Stream>");
  std::string out;
  for (auto _ : state) {
    out = tn::WriteXmlText(*doc);
    benchmark::DoNotOptimize(out.data());
  }
  if (out != KeyRing()) state.SkipWithError("our writer changed the text");
  SetBytes(state, KeyRing());
}

void BM_Libxml2Write(benchmark::State& state) {
  xmlDocPtr doc = xmlReadMemory(KeyRing().data(), static_cast<int>(KeyRing().size()), "keys.xml", nullptr, 0);
  for (auto _ : state) Libxml2Write(doc);
  xmlFreeDoc(doc);
  SetBytes(state, KeyRing());
}

void BM_PugixmlWrite(benchmark::State& state) {
  pugi::xml_document doc;
  doc.load_buffer(KeyRing().data(), KeyRing().size());
  for (auto _ : state) PugixmlWrite(doc);
  SetBytes(state, KeyRing());
}

void BM_OursReadManyAttributes(benchmark::State& state) {
  OursReader read(ManyAttributeText());
  for (auto _ : state) read();
  SetBytes(state, ManyAttributeText());
}

void BM_OursReadSameSize(benchmark::State& state) {
  OursReader read(SameSizeKeyRing());
  for (auto _ : state) read();
  SetBytes(state, SameSizeKeyRing());
}

BENCHMARK(BM_OursRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursReadManyAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursReadSameSize)->Unit(benchmark::kMillisecond);

// --- memory -------------------------------------------------------------------------

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// --- ratios in alternation --------------------------------------------------------------

double SecondsFor(const std::function<void()>& work, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

struct Paired {
  double ratio;   // median of other / ours per pair: above 1, ours is faster
  double oursMs;  // median time of one piece of work
  double otherMs;
  double lowest, highest;  // the spread of the pairs' ratios
};

// Each timed run lasts a few milliseconds, long next to the clock's resolution and short
// next to a drifting clock or a neighbour's load, which change both halves of a pair alike.
Paired Alternate(const std::function<void()>& ours, const std::function<void()>& other, int pairs) {
  ours();
  other();  // warm both up
  const double once = std::max(SecondsFor(ours, 1), SecondsFor(other, 1));
  const int times = std::max(1, static_cast<int>(0.004 / std::max(once, 1e-9)));
  std::vector<double> ratios, oursTimes, otherTimes;
  for (int i = 0; i < pairs; ++i) {
    const double o = SecondsFor(ours, times) / times;
    const double r = SecondsFor(other, times) / times;
    ratios.push_back(r / o);
    oursTimes.push_back(o * 1e3);
    otherTimes.push_back(r * 1e3);
  }
  return {Median(ratios), Median(oursTimes), Median(otherTimes),
          *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end())};
}

void PrintPaired(const char* what, const Paired& p, const char* other) {
  std::printf("%-44s ours %8.3f ms  %-8s %8.3f ms  ratio %5.2f\n", what, p.oursMs, other, p.otherMs, p.ratio);
}

void PrintPairedRatios() {
  const std::string& text = KeyRing();
  std::printf("\nIn alternation, medians of 101 pairs; key ring of %.2f MB\n", text.size() / 1e6);

  OursReader ours(text);
  const Paired read = Alternate(
      ours, [&] { Libxml2ReadAndRelease(text); }, 101);
  PrintPaired("read + release   libxml2 xmlReadMemory+xmlFreeDoc", read, "libxml2");
  const Paired pugiRead = Alternate(
      ours, [&] { PugixmlReadAndRelease(text); }, 101);
  PrintPaired("read + release   pugixml (far anchor)", pugiRead, "pugixml");

  auto doc = tn::ReadXmlText(text, "<Stream>");
  xmlDocPtr theirs = xmlReadMemory(text.data(), static_cast<int>(text.size()), "keys.xml", nullptr, 0);
  pugi::xml_document pugiDoc;
  pugiDoc.load_buffer(text.data(), text.size());
  auto oursWrite = [&] {
    std::string out = tn::WriteXmlText(*doc);
    benchmark::DoNotOptimize(out.data());
  };
  const Paired write = Alternate(
      oursWrite, [&] { Libxml2Write(theirs); }, 101);
  PrintPaired("write to a fresh buffer   libxml2 xmlDocDumpMemory", write, "libxml2");
  const Paired pugiWrite = Alternate(
      oursWrite, [&] { PugixmlWrite(pugiDoc); }, 101);
  PrintPaired("write to a fresh buffer   pugixml (far anchor)", pugiWrite, "pugixml");
  xmlFreeDoc(theirs);

  // Time per byte of the million-attribute element against an ordinary key ring.
  const std::string& many = ManyAttributeText();
  const std::string& same = SameSizeKeyRing();
  OursReader readMany(many), readSame(same);
  const Paired attributes = Alternate(readSame, readMany, 21);
  const double perByte =
      attributes.ratio * static_cast<double>(same.size()) / static_cast<double>(many.size());
  std::printf(
      "%-44s %.2f MB in %8.3f ms, key ring %.2f MB in %8.3f ms: time per byte %.2f of the key ring's "
      "(pairs %.2f-%.2f)\n",
      "read + release   10^6 attributes on one element", many.size() / 1e6, attributes.otherMs,
      same.size() / 1e6, attributes.oursMs, perByte, perByte / attributes.ratio * attributes.lowest,
      perByte / attributes.ratio * attributes.highest);
  // Linear: a tenth of the attributes takes about a tenth of the time.
  const std::string tenth = MakeManyAttributes(100000);
  OursReader readTenth(tenth);
  const Paired linear = Alternate(readTenth, readMany, 21);
  std::printf("%-44s 10^5 in %8.3f ms, 10^6 in %8.3f ms: %.1f times the time for 10 times the attributes\n",
              "read + release   attributes on one element", linear.oursMs, linear.otherMs, linear.ratio);

  // The tree's size next to the text's, from the heap's own count.
  tn::ReleaseSpareDOMPages();
  {
    tn::TMemoryStream stream(text);
    const std::size_t withText = HeapInUse();
    auto doc = tn::ReadXmlStream(stream, "<Stream>");
    std::printf("%-44s %.2f bytes of tree per byte of text\n", "memory",
                static_cast<double>(HeapInUse() - withText) / static_cast<double>(text.size()));
  }

  std::printf("goals: read ratio >= 2.0: %s; write ratio >= 1.5: %s\n", read.ratio >= 2.0 ? "met" : "NOT met",
              write.ratio >= 1.5 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  const bool pairedOnly = argc == 2 && std::strcmp(argv[1], "--paired_only") == 0;
  // A filter picks benchmarks of the table, say for a profile: then no pairs follow.
  bool filtered = false;
  for (int i = 1; i < argc; ++i) filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
  if (!pairedOnly) {
    benchmark::Initialize(&argc, argv);
    std::printf("Key ring: %d records, %.2f MB\n", 10 * RecordsPerPage, KeyRing().size() / 1e6);
    benchmark::RunSpecifiedBenchmarks();
  }
  if (!filtered) PrintPairedRatios();
  xmlCleanupParser();
  return 0;
}
