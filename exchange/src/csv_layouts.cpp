#include "exchange/csv_layouts.h"

#include <optional>

#include "exchange/csv.h"
#include "exchange/exchange_dates.h"
#include "runtime/strings.h"

namespace tn {
namespace {

// Where entries without a group of their own go.
constexpr char kImportPage[] = "Imported";

// KeePassXC's columns, then ours.
constexpr std::string_view kKeePassXCColumns[] = {
    "Group", "Title",         "Username", "Password",      "URL",     "Notes",       "TOTP",
    "Icon",  "Last Modified", "Created",  "Serial Number", "Expires", "Expiry Date", "Icon File"};

// The header's columns by name, letter case aside.
class Columns {
 public:
  explicit Columns(const std::vector<std::string>& header) : header_(header), used_(header.size(), false) {}

  std::optional<std::size_t> Find(std::string_view name) const {
    for (std::size_t i = 0; i < header_.size(); ++i)
      if (SameText(header_[i], name)) return i;
    return std::nullopt;
  }
  bool Has(std::string_view name) const { return Find(name).has_value(); }

  // The field under the column, marked as taken; empty when there is no such column.
  std::string Take(const CsvRecord& record, std::string_view name) {
    const std::optional<std::size_t> i = Find(name);
    if (!i) return {};
    used_[*i] = true;
    return record.fields[*i];
  }
  void Skip(std::string_view name) {
    if (const std::optional<std::size_t> i = Find(name)) used_[*i] = true;
  }
  // Every column no field took, that is not empty in this record, as an extra.
  void AddRest(const CsvRecord& record, ExchangeEntry& entry) const {
    for (std::size_t i = 0; i < header_.size(); ++i)
      if (!used_[i] && !record.fields[i].empty()) entry.extras.emplace_back(header_[i], record.fields[i]);
  }
  void Reset() { used_.assign(header_.size(), false); }
  std::size_t Size() const { return header_.size(); }

 private:
  std::vector<std::string> header_;
  std::vector<bool> used_;
};

CsvLayout LayoutOf(const Columns& columns) {
  if (columns.Has("Group") && columns.Has("Title")) return CsvLayout::KeePassXC;
  if (columns.Has("login_uri") || columns.Has("login_username") || columns.Has("login_password"))
    return CsvLayout::Bitwarden;
  if (columns.Has("url") && columns.Has("username") && columns.Has("password")) return CsvLayout::Browser;
  return CsvLayout::Unknown;
}

// "Root/Bank" is page "Bank", "Root/A/B" page "A/B"; the root group's own entries keep
// its name.
std::string PageOfGroup(const std::string& group) {
  const std::string::size_type slash = group.find('/');
  if (slash == std::string::npos) return group.empty() ? kImportPage : group;
  return group.substr(slash + 1);
}

// The host of a URL, which Firefox's export gives in place of a name.
std::string HostOf(const std::string& url) {
  std::string::size_type start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const std::string::size_type end = url.find_first_of("/:?#", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ExpiresText(bool expires) { return expires ? "True" : "False"; }

ExchangeEntry KeePassXCEntry(const CsvRecord& record, Columns& columns, std::string& page) {
  ExchangeEntry entry;
  page = PageOfGroup(columns.Take(record, "Group"));
  entry.description = columns.Take(record, "Title");
  entry.user = columns.Take(record, "Username");
  entry.password = columns.Take(record, "Password");
  entry.url = columns.Take(record, "URL");
  entry.memo = columns.Take(record, "Notes");
  entry.lastUpdate = RecordDateOfIso(columns.Take(record, "Last Modified"));
  entry.serial = columns.Take(record, "Serial Number");
  entry.expires = SameText(columns.Take(record, "Expires"), ExpiresText(true));
  entry.expiryDate = RecordDateOfIso(columns.Take(record, "Expiry Date"));
  entry.icon = columns.Take(record, "Icon File");
  // KeePassXC's icon number and creation time mean nothing to a tnpad record.
  columns.Skip("Icon");
  columns.Skip("Created");
  return entry;
}

ExchangeEntry BrowserEntry(const CsvRecord& record, Columns& columns, std::string& page) {
  ExchangeEntry entry;
  page = kImportPage;
  entry.url = columns.Take(record, "url");
  entry.description = columns.Take(record, "name");
  if (entry.description.empty()) entry.description = HostOf(entry.url);
  entry.user = columns.Take(record, "username");
  entry.password = columns.Take(record, "password");
  entry.memo = columns.Has("note") ? columns.Take(record, "note") : columns.Take(record, "notes");
  return entry;
}

// Bitwarden's custom fields come as lines of "name: value".
void AddBitwardenFields(const std::string& fields, ExchangeEntry& entry) {
  std::string::size_type start = 0;
  while (start < fields.size()) {
    std::string::size_type end = fields.find('\n', start);
    if (end == std::string::npos) end = fields.size();
    std::string line = fields.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string::size_type colon = line.find(": ");
    if (colon != std::string::npos)
      entry.extras.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    else if (!line.empty())
      entry.extras.emplace_back("Field", line);
    start = end + 1;
  }
}

ExchangeEntry BitwardenEntry(const CsvRecord& record, Columns& columns, std::string& page) {
  ExchangeEntry entry;
  page = columns.Take(record, "folder");
  if (page.empty()) page = kImportPage;
  entry.description = columns.Take(record, "name");
  entry.memo = columns.Take(record, "notes");
  AddBitwardenFields(columns.Take(record, "fields"), entry);
  entry.url = columns.Take(record, "login_uri");
  entry.user = columns.Take(record, "login_username");
  entry.password = columns.Take(record, "login_password");
  if (const std::string totp = columns.Take(record, "login_totp"); !totp.empty())
    entry.extras.emplace_back("TOTP", totp);
  columns.Skip("type");  // "login" or "note": both are records here
  if (columns.Take(record, "favorite") == "1") entry.extras.emplace_back("Favorite", "yes");
  return entry;
}

bool HoldsZeroByte(const CsvRecord& record) {
  for (const std::string& field : record.fields)
    if (field.find('\0') != std::string::npos) return true;
  return false;
}

}  // namespace

CsvLayout CsvLayoutOfHeader(std::string_view text) {
  std::vector<ExchangeProblem> problems;
  // The header alone: the text up to the first line end outside quotes is enough.
  const std::vector<CsvRecord> records = ReadCsv(text.substr(0, text.find('\n')), problems);
  return records.empty() ? CsvLayout::Unknown : LayoutOf(Columns(records.front().fields));
}

ExchangeData ReadCsvEntries(std::string_view text) {
  ExchangeData data;
  std::vector<CsvRecord> records = ReadCsv(text, data.problems);
  if (records.empty()) {
    data.problems.insert(data.problems.begin(), {1, "the file holds no header line"});
    return data;
  }
  Columns columns(records.front().fields);
  const CsvLayout layout = LayoutOf(columns);
  if (layout == CsvLayout::Unknown) {
    data.problems.insert(
        data.problems.begin(),
        {records.front().line, "the header line is not that of KeePassXC, Bitwarden or a browser"});
    return data;
  }
  for (std::size_t i = 1; i < records.size(); ++i) {
    const CsvRecord& record = records[i];
    if (record.fields.size() != columns.Size()) {
      data.problems.push_back({record.line, "the record has " + std::to_string(record.fields.size()) +
                                                " fields where the header has " +
                                                std::to_string(columns.Size())});
      continue;
    }
    // A key ring's XML cannot hold a zero byte: taken in, it would make the saved file
    // unreadable (a file whose end a crash filled with zeros has them).
    if (HoldsZeroByte(record)) {
      data.problems.push_back({record.line, "the record holds a zero byte, which a key ring cannot keep"});
      continue;
    }
    columns.Reset();
    std::string page;
    ExchangeEntry entry = layout == CsvLayout::KeePassXC   ? KeePassXCEntry(record, columns, page)
                          : layout == CsvLayout::Bitwarden ? BitwardenEntry(record, columns, page)
                                                           : BrowserEntry(record, columns, page);
    columns.AddRest(record, entry);
    data.PageNamed(page).entries.push_back(std::move(entry));
  }
  // The problems of the reader itself (an unclosed quote) come after those of the records.
  return data;
}

std::string WriteKeePassXCCsv(const ExchangeData& data) {
  std::string out;
  AppendCsvRecord(out,
                  std::vector<std::string_view>(std::begin(kKeePassXCColumns), std::end(kKeePassXCColumns)));
  for (const ExchangePage& page : data.pages) {
    const std::string group = page.name.empty() ? std::string("Root") : "Root/" + page.name;
    for (const ExchangeEntry& entry : page.entries) {
      const std::string memo = MemoWithExtras(entry);
      const std::string lastUpdate = IsoOfRecordDate(entry.lastUpdate);
      const std::string expiry = IsoOfRecordDate(entry.expiryDate);
      AppendCsvRecord(
          out, {group, entry.description, entry.user, entry.password, entry.url, memo, "", "0", lastUpdate,
                lastUpdate, entry.serial, ExpiresText(entry.expires), expiry, entry.icon});
    }
  }
  return out;
}

}  // namespace tn
