#pragma once
// The record dialog's expiry date in its day, month and year spin buttons, and the
// working date: the date last shown in them or read from them.
#include <string>

#include "pm/pm.h"
#include "runtime/datetime.h"

namespace tn {

class ExpirySpins {
 public:
  // The years offered: 2000 to 2099, and as far as the record's own date (or today)
  // lies beyond.
  static constexpr int FirstYear = 2000;
  static constexpr int LastYear = 2099;

  explicit ExpirySpins(HWND dlg) : dlg_(dlg) {}

  // Starts at the record's expiry text: its date, or today when it is blank, "----" or
  // no date at all. Sets the limits that date needs.
  void Start(const std::string& expiryText);
  void Show(TDateTime date);
  // The date set in the spins, a day the month lacks taken as the month's last day.
  TDateTime Read();
  // The working date moved by days, when the spins can show where it lands.
  void Step(int days);

 private:
  HWND dlg_;
  int firstYear_ = FirstYear;
  int lastYear_ = LastYear;
  TDateTime working_ = 0;
};

}  // namespace tn
