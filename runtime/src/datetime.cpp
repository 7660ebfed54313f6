/*
 * Converts between calendar dates, day counts and text. A TDateTime counts days from 1899/12/30 in
 * its whole part and holds the time of day in its fraction; the calendar arithmetic runs on days
 * since 1970/01/01. DateToStr and TryStrToDate both walk the tokens that ParseFormat makes of one
 * shared format setting, so changing it changes writing and reading together. TryEncodeDate checks
 * year, month and day for the parser as well as for EncodeDate.
 */
#include "runtime/datetime.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>
#include <vector>

#include "runtime/error.h"
#include "runtime/strings.h"

namespace tn {
namespace {

std::string& FormatSetting() {
  static std::string format = "yyyy/mm/dd";
  return format;
}

// Days from the civil calendar, after H. Hinnant's well-known algorithm.
long DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the previous year, so the leap day is the last day of
  // the shifted year: 1 March has doy 0 and 29 February has doy 365.
  y -= m <= 2;
  // Division truncates towards zero; taking off 399 first makes it round down for negative years.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;  // days since 1970-01-01
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The corrections take the leap days out before dividing. On the last day of an era, 146096 /
  // 365 would give 400, but (146096 - 100 + 4 - 1) / 365 gives 399.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the shift: January and February belong to the next calendar year.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long kEpochOffset = 25569;  // 1970/01/01 as a day count from 1899/12/30

struct Token {
  char field;  // 'y', 'm', 'd', or 0 for a literal separator
  int width;   // digits to write; 0 means as many as needed
  char literal;
};

std::vector<Token> ParseFormat(const std::string& format) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < format.size();) {
    // Setting bit 0x20 folds ASCII capitals to small letters, so "YYYY/MM/DD" reads the same.
    // Literals are stored from the unfolded text.
    char c = static_cast<char>(format[i] | 0x20);
    if (c == 'y' || c == 'm' || c == 'd') {
      std::size_t j = i;
      while (j < format.size() && static_cast<char>(format[j] | 0x20) == c) ++j;
      int run = static_cast<int>(j - i);
      // "yyy" and longer give four digits, "y" and "yy" two; "mm" pads to two digits while "m"
      // writes 3 as "3".
      int width = c == 'y' ? (run >= 3 ? 4 : 2) : (run >= 2 ? 2 : 0);
      tokens.push_back({c, width, 0});
      i = j;
    } else {
      tokens.push_back({0, 0, format[i]});
      ++i;
    }
  }
  return tokens;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  // A refused date leaves result as it was.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  result = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kEpochOffset);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result = 0;
  if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
  return result;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  // Floor, not truncation, keeps a negative value with a fraction in its own day: -0.25 belongs to
  // day -1, not to day 0.
  CivilFromDays(static_cast<long>(std::floor(date)) - kEpochOffset, year, month, day);
}

TDateTime IncDay(TDateTime date, int days) { return date + days; }

TDateTime Now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  TDateTime day = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + tv.tv_usec / 1e6;
  // The time becomes a fraction of a day: 18:00 is 64800 / 86400 = 0.75.
  return day + secondsOfDay / 86400.0;
}

TDateTime Date() { return std::floor(Now()); }

void SetShortDateFormat(const std::string& format) { FormatSetting() = format; }
const std::string& ShortDateFormat() { return FormatSetting(); }

std::string DateToStr(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  std::string out;
  for (const Token& t : ParseFormat(FormatSetting())) {
    if (t.field == 0) {
      out += t.literal;
      continue;
    }
    int value = t.field == 'y' ? (t.width == 2 ? y % 100 : y) : t.field == 'm' ? m : d;
    std::string digits = IntToStr(value);
    while (static_cast<int>(digits.size()) < t.width) digits.insert(digits.begin(), '0');
    out += digits;
  }
  return out;
}

// Spaces are skipped at both ends only, and literals must match exactly. Field widths are not
// enforced: under "yyyy/mm/dd", "2024/3/7" is accepted.
std::optional<TDateTime> TryStrToDate(const std::string& text) {
  // A field the format lacks stays at -1, which TryEncodeDate refuses.
  int y = -1, m = -1, d = -1;
  std::size_t pos = 0;
  auto skipSpaces = [&] {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  };
  skipSpaces();
  for (const Token& t : ParseFormat(FormatSetting())) {
    if (t.field == 0) {
      if (pos >= text.size() || text[pos] != t.literal) return std::nullopt;
      ++pos;
      continue;
    }
    std::size_t start = pos;
    int value = 0;
    // Stopping after four digits also keeps value from overflowing on long input.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 4)
      value = value * 10 + (text[pos++] - '0');
    if (pos == start) return std::nullopt;
    if (t.field == 'y') {
      // 49 becomes 2049 and 50 becomes 1950. The number of digits typed decides, so "0050" stays
      // the year 50.
      if (pos - start <= 2) value += value < 50 ? 2000 : 1900;  // two-digit years
      y = value;
    } else if (t.field == 'm') {
      m = value;
    } else {
      d = value;
    }
  }
  skipSpaces();
  if (pos != text.size()) return std::nullopt;
  TDateTime result = 0;
  if (!TryEncodeDate(y, m, d, result)) return std::nullopt;
  return result;
}

TDateTime StrToDate(const std::string& text) {
  if (auto date = TryStrToDate(text)) return *date;
  throw EConvertError("'" + text + "' is not a valid date");
}

}  // namespace tn
