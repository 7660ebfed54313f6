// A key ring of 10,000 records read and written by our reader and writer and, on the
// same bytes in the same process, by libxml2 and pugixml.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "runtime/stream.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

constexpr int Pages = 10;
constexpr int RecordsPerPage = 1000;

tn::TDOMElement* Add(tn::TDOMNode* parent, const char* name) {
  return static_cast<tn::TDOMElement*>(parent->AppendChild(parent->OwnerDocument()->CreateElement(name)));
}

// Records as a person keeps them: every field filled, a memo with a line break and an
// ampersand now and then, dates in the short form.
std::string MakeKeyRing() {
  static const char* const columns[] = {"user", "password",    "URL",        "serial_number",
                                        "memo", "last_update", "expiry_date"};
  tn::TXMLDocument doc;
  tn::TDOMElement* root = Add(&doc, "TresnikData");
  for (int p = 0; p < Pages; ++p) {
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

const std::string& KeyRing() {
  static const std::string text = MakeKeyRing();
  return text;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(KeyRing().size()));
}

// Reading is the parse into a tree; releasing the tree is left out of the time, for
// every reader alike.
void OursRead(benchmark::State& state) {
  tn::TMemoryStream stream(KeyRing());
  for (auto _ : state) {
    stream.SetPosition(0);
    auto doc = tn::ReadXmlStream(stream, "<Stream>");
    benchmark::DoNotOptimize(doc.get());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  SetBytes(state);
}

// Releasing a whole tree, timed on its own.
void OursRelease(benchmark::State& state) {
  tn::TMemoryStream stream(KeyRing());
  for (auto _ : state) {
    state.PauseTiming();
    stream.SetPosition(0);
    auto doc = tn::ReadXmlStream(stream, "<Stream>");
    state.ResumeTiming();
    doc.reset();
  }
  SetBytes(state);
}

void Libxml2Release(benchmark::State& state) {
  const std::string& text = KeyRing();
  for (auto _ : state) {
    state.PauseTiming();
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "keys.xml", nullptr, 0);
    state.ResumeTiming();
    xmlFreeDoc(doc);
  }
  SetBytes(state);
}

void OursWrite(benchmark::State& state) {
  tn::TMemoryStream source(KeyRing());
  auto doc = tn::ReadXmlStream(source, "<Stream>");
  tn::TMemoryStream target;
  for (auto _ : state) {
    target.Clear();
    tn::WriteXmlStream(*doc, target);
    benchmark::DoNotOptimize(target.Memory());
  }
  if (target.Bytes() != KeyRing()) state.SkipWithError("our writer changed the text");
  SetBytes(state);
}

void Libxml2Read(benchmark::State& state) {
  const std::string& text = KeyRing();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "keys.xml", nullptr, 0);
    if (!doc) state.SkipWithError("libxml2 refused the key ring");
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();
    xmlFreeDoc(doc);
    state.ResumeTiming();
  }
  SetBytes(state);
}

void Libxml2Write(benchmark::State& state) {
  const std::string& text = KeyRing();
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "keys.xml", nullptr, 0);
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &out, &size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  xmlFreeDoc(doc);
  SetBytes(state);
}

void PugixmlRead(benchmark::State& state) {
  const std::string& text = KeyRing();
  for (auto _ : state) {
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(text.data(), text.size())) state.SkipWithError("pugixml refused the key ring");
    benchmark::DoNotOptimize(doc->first_child());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  SetBytes(state);
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void PugixmlWrite(benchmark::State& state) {
  const std::string& text = KeyRing();
  pugi::xml_document doc;
  doc.load_buffer(text.data(), text.size());
  for (auto _ : state) {
    StringWriter writer;
    writer.out.reserve(text.size() + 4096);
    doc.save(writer, "  ");
    benchmark::DoNotOptimize(writer.out.data());
  }
  SetBytes(state);
}

BENCHMARK(OursRead)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2Read)->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OursRelease)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2Release)->Unit(benchmark::kMillisecond);
BENCHMARK(OursWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2Write)->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlWrite)->Unit(benchmark::kMillisecond);

// Keeps each run's throughput so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) mbPerSecond[run.benchmark_name()] = it->second / 1e6;
    }
  }
  std::map<std::string, double> mbPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Key ring: %d records, %.2f MB\n", Pages * RecordsPerPage, KeyRing().size() / 1e6);
  RatioReporter reporter;  // no colours: the ratios follow as plain lines
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& mb = reporter.mbPerSecond;
  for (const char* name : {"OursRead", "Libxml2Read", "PugixmlRead", "OursRelease", "Libxml2Release",
                           "OursWrite", "Libxml2Write", "PugixmlWrite"})
    if (mb.count(name)) std::printf("%-13s %8.1f MB/s\n", name, mb[name]);
  if (mb.count("OursRead") && mb.count("Libxml2Read"))
    std::printf("read  ours/libxml2: %.2f\n", mb["OursRead"] / mb["Libxml2Read"]);
  if (mb.count("OursWrite") && mb.count("Libxml2Write"))
    std::printf("write ours/libxml2: %.2f\n", mb["OursWrite"] / mb["Libxml2Write"]);
  xmlCleanupParser();
  return 0;
}
