// Any bytes as a CSV export of another password manager: the reader and the layouts must
// not crash, every record becomes an entry or a reported problem, and what the writer makes
// of the records reads back whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/csv.h"
#include "fuzz_support.h"
#include "exchange/csv_layouts.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tn::ExchangeProblem> problems;
  const std::vector<tn::CsvRecord> records = tn::ReadCsv(text, problems);
  std::string written;
  for (const tn::CsvRecord& record : records) {
    Check(record.line >= 1);
    tn::AppendCsvRecord(written, {record.fields.begin(), record.fields.end()});
  }
  std::vector<tn::ExchangeProblem> again;
  const std::vector<tn::CsvRecord> back = tn::ReadCsv(written, again);
  Check(back.size() == records.size() && again.empty());
  for (std::size_t i = 0; i < records.size(); ++i) Check(back[i].fields == records[i].fields);
  // Below a header of a known layout, each record becomes an entry or a problem.
  const tn::ExchangeData entries = tn::ReadCsvEntries(text);
  if (entries.EntryCount() > 0)
    Check(entries.EntryCount() + entries.problems.size() == records.size() - 1 + problems.size());
  return 0;
}
