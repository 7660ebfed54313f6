/*
 * Checks the date arithmetic, the conversion between dates and text, and the clock. A date is a
 * floating-point count of days, with the time of day as its fraction, so most tests encode or
 * parse a date, step it and write it back as text. The text form depends on a short date format
 * shared by the whole process, and most expectations here rely on it being yyyy/mm/dd.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "runtime/datetime.h"
#include "runtime/error.h"

namespace {

TEST(DateText, RoundTripsAndKnownDayCounts) {
  // Day zero is 30 December 1899; every other count is measured from it.
  EXPECT_EQ(tn::EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(tn::EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(tn::DateToStr(tn::EncodeDate(2006, 1, 1)), "2006/01/01");
  EXPECT_EQ(tn::StrToDate("2024/02/29"), tn::EncodeDate(2024, 2, 29));
  // The time of day is dropped when a moment is written as a date.
  EXPECT_EQ(tn::DateToStr(tn::EncodeDate(2030, 12, 31) + 0.99), "2030/12/31");
}

TEST(DateText, StepsOfThirtyDays) {
  struct Case {
    const char* from;
    int days;
    const char* to;
  } cases[] = {
      {"2006/01/01", 30, "2006/01/31"}, {"2006/01/31", 30, "2006/03/02"},  {"2024/01/31", 30, "2024/03/01"},
      {"2023/12/15", 30, "2024/01/14"}, {"2024/01/14", -30, "2023/12/15"}, {"2000/03/01", -1, "2000/02/29"},
      {"1900/03/01", -1, "1900/02/28"}, {"2031/12/31", 1, "2032/01/01"},
  };
  // Steps count calendar days, not months: 30 days from 2006/01/31 use up the 28 days of February
  // and end on 2 March, while in 2024 the leap day makes it 1 March. The steps back from 1 March
  // tell 2000, a leap year, from 1900, which is not.
  for (const Case& c : cases)
    EXPECT_EQ(tn::DateToStr(tn::IncDay(tn::StrToDate(c.from), c.days)), c.to) << c.from << " " << c.days;
}

TEST(DateText, RejectsWhatIsNotADate) {
  // Covers empty and blank text, days and months out of range, a wrong separator and trailing
  // characters. The Try form reports these as an empty optional, where StrToDate throws.
  for (const char* text : {"", " ", "----", "2023/02/29", "2024/13/01", "2024/00/10", "2024/04/31",
                           "2024-01-01", "2024/01/01x", "abc"}) {
    EXPECT_FALSE(tn::TryStrToDate(text).has_value()) << text;
  }
  EXPECT_THROW(tn::StrToDate("2024/02/30"), tn::EConvertError);
  // Leading zeros are not required when reading.
  EXPECT_TRUE(tn::TryStrToDate("2024/1/2").has_value());
}

TEST(DateText, TodayAndNowAgree) {
  tn::TDateTime now = tn::Now();
  tn::TDateTime today = tn::Date();
  // The whole part of a moment is its date, and what remains is a fraction of a day from 0 up to
  // but not including 1.
  EXPECT_EQ(std::floor(now), today);
  EXPECT_GE(now - today, 0.0);
  EXPECT_LT(now - today, 1.0);
  EXPECT_EQ(tn::StrToDate(tn::DateToStr(today)), today);
}

// Against the C library's own formatting of the same clock: a month or a day off by one
// in the conversion shows here.
TEST(Clock, TodayIsTheLocalCalendarDay) {
  // A run that straddles midnight proves nothing, so it is repeated, up to three times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const tn::TDateTime now = tn::Now();
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    char expected[16];
    std::strftime(expected, sizeof expected, "%Y/%m/%d", &local);
    std::tm localAfter{};
    localtime_r(&after, &localAfter);
    if (localAfter.tm_mday != local.tm_mday) continue;  // midnight passed in between
    EXPECT_EQ(tn::DateToStr(tn::Date()), expected);
    EXPECT_EQ(tn::DateToStr(now), expected);
    // The fraction times 86400 gives seconds since midnight: 0.5 becomes 43200, which is 12 *
    // 3600. The bounds below leave slack for whole-second clock readings and for the time spent
    // between them.
    const double seconds = (now - std::floor(now)) * 86400.0;
    const int clock = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    EXPECT_GE(seconds, clock - 1.0);
    EXPECT_LE(seconds, clock + 2.0 + static_cast<double>(after - before));
    return;
  }
  FAIL() << "the day kept changing";
}

TEST(DateText, FollowsTheShortDateFormat) {
  tn::SetShortDateFormat("dd.mm.yyyy");
  EXPECT_EQ(tn::DateToStr(tn::EncodeDate(2006, 3, 2)), "02.03.2006");
  EXPECT_EQ(tn::StrToDate("02.03.2006"), tn::EncodeDate(2006, 3, 2));
  // The format outlives this test, so it is put back for the tests that read and write yyyy/mm/dd.
  tn::SetShortDateFormat("yyyy/mm/dd");
  EXPECT_EQ(tn::ShortDateFormat(), "yyyy/mm/dd");
}

TEST(Calendar, LeapYearsAndMonthEnds) {
  EXPECT_TRUE(tn::IsLeapYear(2000));
  EXPECT_FALSE(tn::IsLeapYear(1900));
  EXPECT_TRUE(tn::IsLeapYear(2024));
  EXPECT_FALSE(tn::IsLeapYear(2023));
  const int days2024[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(tn::DaysInMonth(2024, m), days2024[m - 1]);
  EXPECT_EQ(tn::DaysInMonth(2023, 2), 28);
}

}  // namespace
