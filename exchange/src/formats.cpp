/*
 * Chooses the reader or writer for each exchange format and recognises a format from the text
 * itself. CSV and KeePass XML pass through ExchangeData in both directions, while the key ring's
 * own XML is copied page by page on import and written whole on export. Problems met on import are
 * handed back in the report beside the counts.
 */
#include "exchange/formats.h"

#include <memory>

#include "exchange/csv_layouts.h"
#include "exchange/keepass_xml.h"
#include "storage/schema.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace tn {
namespace {

struct FormatName {
  ExchangeFormat format;
  std::string_view name;
};
// Both lookups below read this table, so a name and its format cannot drift apart.
constexpr FormatName kNames[] = {{ExchangeFormat::Csv, "csv"},
                                 {ExchangeFormat::KeePassXml, "keepass-xml"},
                                 {ExchangeFormat::TnpadXml, "xml"}};

// The name of the first element of an XML text, passing over the declaration, comments,
// processing instructions and the document type; empty when the text is no XML.
std::string_view RootElementName(std::string_view text) {
  std::size_t pos = 0;
  // A UTF-8 byte order mark is no white space to the search below and would otherwise make the
  // text look like no XML.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  for (;;) {
    pos = text.find_first_not_of(" \t\r\n", pos);
    if (pos == std::string_view::npos || text[pos] != '<') return {};
    // Comments are tested before the general "<!" case because they may contain '>': in "<!-- a >
    // b -->" the skip must run to "-->", not to the first '>'.
    if (text.substr(pos, 4) == "<!--") {
      pos = text.find("-->", pos);
      if (pos == std::string_view::npos) return {};
      pos += 3;
    } else if (text.substr(pos, 2) == "<?" || text.substr(pos, 2) == "<!") {
      pos = text.find('>', pos);
      if (pos == std::string_view::npos) return {};
      pos += 1;
    } else {
      const std::size_t start = pos + 1;
      // The name ends at white space, '/' or '>', so "<a/>", "<a>" and "<a b='1'>" all give "a";
      // in a text cut off inside the name, the rest is taken.
      const std::size_t end = text.find_first_of(" \t\r\n/>", start);
      return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }
  }
}

// The text is parsed into a document of its own and its root checked first, so a text refused here
// leaves the key ring untouched.
ImportReport ImportKeyRingXml(TXMLDocument& keyring, std::string_view text, std::set<std::string> taken) {
  ImportReport report;
  std::unique_ptr<TXMLDocument> source;
  try {
    source = ReadXmlText(text, "<Import>");
  } catch (const Exception& error) {
    report.problems.push_back({0, error.Message()});
    return report;
  }
  const TDOMElement* root = source ? source->DocumentElement() : nullptr;
  if (!root || root->NodeName() != schema::TresnikData) {
    report.problems.push_back({1, "not a tnpad key ring: its root element is not TresnikData"});
    return report;
  }
  report.count = AddKeyRingPages(keyring, *source, std::move(taken));
  return report;
}

}  // namespace

std::optional<ExchangeFormat> ExchangeFormatOfName(std::string_view name) {
  for (const FormatName& entry : kNames)
    if (entry.name == name) return entry.format;
  return std::nullopt;
}

std::string_view ExchangeFormatName(ExchangeFormat format) {
  for (const FormatName& entry : kNames)
    if (entry.format == format) return entry.name;
  return {};
}

std::optional<ExchangeFormat> DetectExchangeFormat(std::string_view text) {
  const std::string_view root = RootElementName(text);
  if (root == "KeePassFile") return ExchangeFormat::KeePassXml;
  if (root == schema::TresnikData) return ExchangeFormat::TnpadXml;
  // Text with some other root element is XML of an unknown kind and is not tried as CSV.
  if (!root.empty()) return std::nullopt;
  if (CsvLayoutOfHeader(text) != CsvLayout::Unknown) return ExchangeFormat::Csv;
  return std::nullopt;
}

// One record on two pages reads "1 record in 2 pages"; zero takes the plural as well.
std::string ImportSummary(const ImportCount& count) {
  const auto counted = [](std::size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
  };
  return counted(count.records, "record") + " in " + counted(count.pages, "page");
}

ImportReport ImportInto(TXMLDocument& keyring, std::string_view text, ExchangeFormat format,
                        std::set<std::string> taken) {
  // The key ring's own format bypasses ExchangeData, so page content that has no field there is
  // still copied.
  if (format == ExchangeFormat::TnpadXml) return ImportKeyRingXml(keyring, text, std::move(taken));
  ExchangeData data = format == ExchangeFormat::Csv ? ReadCsvEntries(text) : ReadKeePassXml(text);
  ImportReport report;
  // Entries that could be read are added even when problems were found. The problems are moved out
  // only after data has been used.
  report.count = AddEntriesToKeyRing(keyring, data, std::move(taken));
  report.problems = std::move(data.problems);
  return report;
}

std::string ExportText(const TXMLDocument& keyring, ExchangeFormat format) {
  // Written straight from the document, without the reduction to entries that the other formats
  // need.
  if (format == ExchangeFormat::TnpadXml) return WriteXmlText(keyring);
  const ExchangeData data = EntriesOfKeyRing(keyring);
  return format == ExchangeFormat::Csv ? WriteKeePassXCCsv(data) : WriteKeePassXml(data);
}

}  // namespace tn
