#pragma once
// The exchange formats by name and by content, and the two directions: a file of another
// password manager added to a key ring, a key ring written for one.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/entries.h"
#include "exchange/keyring_mapping.h"
#include "xml/dom.h"

namespace tn {

enum class ExchangeFormat { Csv, KeePassXml, TnpadXml };

// "csv", "keepass-xml", "xml".
std::optional<ExchangeFormat> ExchangeFormatOfName(std::string_view name);
std::string_view ExchangeFormatName(ExchangeFormat format);

// XML by its root element (KeePassFile or TresnikData), CSV by a header line of a known
// layout; none for anything else.
std::optional<ExchangeFormat> DetectExchangeFormat(std::string_view text);

struct ImportReport {
  ImportCount count;
  std::vector<ExchangeProblem> problems;
};

// "3 records in 1 page", as the reports of an import say it.
std::string ImportSummary(const ImportCount& count);

// Adds what text holds to the key ring (see AddEntriesToKeyRing); what could not be read
// is in the report, and the rest comes in all the same.
ImportReport ImportInto(TXMLDocument& keyring, std::string_view text, ExchangeFormat format,
                        std::set<std::string> taken = {});

// Every page and record of the key ring, passwords in the clear.
std::string ExportText(const TXMLDocument& keyring, ExchangeFormat format);

}  // namespace tn
