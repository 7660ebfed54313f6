/*
 * Reads CSV text into records and writes records back. ReadCsv drops the byte order mark and skips
 * blank lines, and the scanner then takes one record at a time, moving a shared position and line
 * count forward. Line ends inside quotes belong to the field but still count as lines, so problems
 * are reported at the right place.
 */
#include "exchange/csv.h"

namespace tn {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Line() const { return line_; }

  // One record; unterminated when a quoted field ran to the end of the text.
  CsvRecord Next(bool& unterminated) {
    CsvRecord record;
    // Kept before scanning, because a quoted field may move line_ on.
    record.line = line_;
    unterminated = false;
    for (;;) {
      std::string field;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        ++pos_;
        unterminated = !ReadQuoted(field);
      }
      // Whatever follows a closing quote up to the separator belongs to the field too.
      while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) field += text_[pos_++];
      record.fields.push_back(std::move(field));
      if (pos_ >= text_.size()) break;
      if (text_[pos_] == ',') {
        // The loop runs again even at the end of the text, so "a," gives two fields, the second
        // empty.
        ++pos_;
        continue;
      }
      SkipLineEnd();
      break;
    }
    return record;
  }

  bool BlankLine() const { return AtLineEnd(); }
  void SkipLineEnd() {
    // Takes CRLF, LF or a lone CR at the end of the text, and counts one line for each.
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
  }

 private:
  // The caller must make sure that pos_ is inside the text. A CR followed by anything but LF is an
  // ordinary character.
  bool AtLineEnd() const {
    return text_[pos_] == '\n' ||
           (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ||
           (text_[pos_] == '\r' && pos_ + 1 == text_.size());
  }

  bool ReadQuoted(std::string& field) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') {
        // A doubled quote stands for one and the field goes on: "a""b" is read as a"b.
        if (pos_ < text_.size() && text_[pos_] == '"') {
          field += '"';
          ++pos_;
          continue;
        }
        return true;
      }
      // Only LF counts, so a CRLF inside quotes is one line.
      if (c == '\n') ++line_;
      field += c;
    }
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::vector<CsvRecord> ReadCsv(std::string_view text, std::vector<ExchangeProblem>& problems) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<CsvRecord> records;
  CsvScanner scanner(text);
  while (!scanner.AtEnd()) {
    if (scanner.BlankLine()) {
      scanner.SkipLineEnd();
      continue;
    }
    bool unterminated = false;
    CsvRecord record = scanner.Next(unterminated);
    if (unterminated) {
      problems.push_back({record.line, "a quoted field is not closed before the end of the file"});
      // The unfinished record is left out of the result; the records before it are kept.
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += ',';
    first = false;
    out += '"';
    for (char c : field) {
      // Doubles the quote, as ReadQuoted expects it.
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

}  // namespace tn
