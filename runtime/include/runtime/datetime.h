#pragma once
// Dates as day counts with a fraction for the time of day (day 0 is 1899/12/30, so
// whole numbers are midnights), and their text form in the short date format.
#include <optional>
#include <string>

namespace tn {

using TDateTime = double;

TDateTime Now();                                     // current local date and time of day
TDateTime Date();                                    // today, at midnight
TDateTime EncodeDate(int year, int month, int day);  // EConvertError when invalid
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
TDateTime IncDay(TDateTime date, int days);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The program-wide short date format, made of yyyy, yy, mm, m, dd, d and one
// separator character; "yyyy/mm/dd" unless set otherwise.
void SetShortDateFormat(const std::string& format);
const std::string& ShortDateFormat();

std::string DateToStr(TDateTime date);
// Reads a date text in the short date format; the result is that day's midnight.
TDateTime StrToDate(const std::string& text);  // EConvertError
std::optional<TDateTime> TryStrToDate(const std::string& text);

}  // namespace tn
