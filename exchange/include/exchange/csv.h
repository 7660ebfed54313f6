#pragma once
// CSV after RFC 4180: fields separated by commas, records by line ends (CRLF or LF), a
// field in double quotes may hold commas, line ends and doubled quotes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/entries.h"

namespace tn {

struct CsvRecord {
  std::size_t line = 0;  // where the record begins, counted from 1
  std::vector<std::string> fields;
};

// Every record of the text; a UTF-8 byte order mark at the start is dropped, blank lines
// are passed over. A quoted field that never ends takes the rest of the text and is
// reported in problems; a quote inside an unquoted field is kept as a character.
std::vector<CsvRecord> ReadCsv(std::string_view text, std::vector<ExchangeProblem>& problems);

// One record, every field quoted, ended with CRLF.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);

}  // namespace tn
