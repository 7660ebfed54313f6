/*
 * Converts dates between the records' "yyyy/mm/dd" form, ISO text and KeePass's base64 count of
 * seconds. Text in either dash or slash form goes through one parser and one formatter that differ
 * only in the separator. Input that cannot be read as a real date gives an empty string instead of
 * an exception, and the time of day is dropped on the way in.
 */
#include "exchange/exchange_dates.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "crypto/base64.h"
#include "runtime/error.h"

namespace tn {
namespace {

// The length is checked before any character is read. On failure value may hold a partial number,
// so callers use it only after true.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  if (text.size() < from + count) return false;
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Year, month and day from "yyyy?mm?dd" with the given separator.
bool ParseDate(std::string_view text, char separator, std::chrono::year_month_day& date) {
  int y, m, d;
  // The year needs just four characters, so the length test has to come before text[4] and text[7]
  // are read. Anything after the tenth character is ignored: "2024-05-01T10:30:00Z" parses as
  // 2024-05-01.
  if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != separator || !Digits(text, 5, 2, m) ||
      text[7] != separator || !Digits(text, 8, 2, d))
    return false;
  date = std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                     std::chrono::day{static_cast<unsigned>(d)}};
  // Digits alone do not make a date: 2023-02-30 gets this far and is refused here.
  return date.ok();
}

std::string Format(const std::chrono::year_month_day& date, char separator) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", static_cast<int>(date.year()), separator,
                static_cast<unsigned>(date.month()), separator, static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

std::string RecordDateOfIso(std::string_view iso) {
  std::chrono::year_month_day date;
  return ParseDate(iso, '-', date) ? Format(date, '/') : std::string();
}

std::string RecordDateOfKeePassSeconds(std::string_view base64) {
  std::string bytes;
  try {
    bytes = Base64Decode(base64);
  } catch (const Exception&) {
    return {};
  }
  if (bytes.size() != 8) return {};
  std::uint64_t seconds = 0;
  // The count is stored lowest byte first, so the loop starts at the last byte. Bytes 80 51 01 00
  // 00 00 00 00 (hex) make 86400 seconds, one day, which gives 0001/01/02.
  for (int i = 7; i >= 0; --i)
    seconds = (seconds << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  // From 0001-01-01 to 1970-01-01 are 719162 days.
  constexpr std::int64_t kDaysBeforeUnix = 719162;
  // Signed from here on, since dates before 1970 give a negative day number.
  const auto days = static_cast<std::int64_t>(seconds / 86400) - kDaysBeforeUnix;
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  return date.ok() ? Format(date, '/') : std::string();
}

std::string IsoOfRecordDate(std::string_view date) {
  std::chrono::year_month_day parsed;
  // A record keeps no time of day, so midnight UTC fills the place ISO text has for one.
  return ParseDate(date, '/', parsed) ? Format(parsed, '-') + "T00:00:00Z" : std::string();
}

}  // namespace tn
