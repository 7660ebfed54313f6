/*
 * Treats three spin buttons as one date. Start widens the year range to fit the first date, sets
 * the limits and calls Show, which fills the spins and keeps the date in working_. Read turns the
 * spins back into working_, and Step moves on from it.
 */
#include "expiry_spins.h"

#include <algorithm>

#include "resources/command_ids.h"
#include "document/record_fields.h"
#include "storage/fields.h"

namespace tn {
namespace {

LONG SpinValue(HWND dlg, ULONG id) {
  LONG value = 0;
  WinSendDlgItemMsg(dlg, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  return value;
}

void SetLimits(HWND dlg, ULONG id, LONG lower, LONG upper) {
  // The message takes the upper limit first.
  WinSendDlgItemMsg(dlg, id, SPBM_SETLIMITS, MPFROMLONG(upper), MPFROMLONG(lower));
}

int YearOf(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return y;
}

}  // namespace

void ExpirySpins::Start(const std::string& expiryText) {
  std::optional<TDateTime> date;
  if (!IsBlank(expiryText.c_str()) && expiryText != BlankFieldText) date = TryStrToDate(expiryText);
  const TDateTime start = date ? *date : Date();
  // "Today" must be able to show today as well.
  firstYear_ = std::min({FirstYear, YearOf(start), YearOf(Date())});
  lastYear_ = std::max({LastYear, YearOf(start), YearOf(Date())});
  // The limits go first, so the year that Show sets already lies within them.
  SetLimits(dlg_, YearSpin, firstYear_, lastYear_);
  SetLimits(dlg_, MonthSpin, 1, 12);
  SetLimits(dlg_, DaySpin, 1, 31);
  Show(start);
}

void ExpirySpins::Show(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  WinSendDlgItemMsg(dlg_, YearSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(y), nullptr);
  WinSendDlgItemMsg(dlg_, MonthSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(m), nullptr);
  WinSendDlgItemMsg(dlg_, DaySpin, SPBM_SETCURRENTVALUE, MPFROMLONG(d), nullptr);
  working_ = date;
}

TDateTime ExpirySpins::Read() {
  const int y = static_cast<int>(SpinValue(dlg_, YearSpin));
  const int m = static_cast<int>(SpinValue(dlg_, MonthSpin));
  const int d = static_cast<int>(SpinValue(dlg_, DaySpin));
  TDateTime date = 0;
  // The month is checked before DaysInMonth is asked about it. February 31, 2023 becomes February
  // 28; a date that cannot be encoded leaves working_ as it was.
  if (m >= 1 && m <= 12 && TryEncodeDate(y, m, std::clamp(d, 1, DaysInMonth(y, m)), date)) working_ = date;
  return working_;
}

void ExpirySpins::Step(int days) {
  const TDateTime next = IncDay(working_, days);
  const int year = YearOf(next);
  // With lastYear_ at 2099, 30 days on from December 15, 2099 changes nothing.
  if (year >= firstYear_ && year <= lastYear_) Show(next);
}

}  // namespace tn
