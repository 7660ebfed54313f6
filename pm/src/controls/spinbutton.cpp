// WC_SPINBUTTON: a numeric field with up and down arrows that wraps at its limits,
// as PM's spin buttons do. SPBM_QUERYVALUE takes typed text when it is a valid value.
#include <QLineEdit>
#include <QSpinBox>

#include "pm/accel.h"
#include "controls/control_support.h"
#include "pm/controls.h"

namespace pm::controls {
namespace {

class SpinButtonControl : public Control {
 public:
  SpinButtonControl(Window& w, const CREATESTRUCT& cs) : hwnd_(w.hwnd) {
    spin_ = new QSpinBox;
    spin_->setRange(0, 0);
    spin_->setWrapping(true);
    // The mouse on a text field is the field's; it does not go on to the window below.
    spin_->setAttribute(Qt::WA_NoMousePropagation);
    spin_->setAccelerated((cs.flStyle & SPBS_FASTSPIN) != 0);
    spin_->setReadOnly((cs.flStyle & SPBS_READONLY) != 0);
    // A servant shows no arrows of its own.
    if (!(cs.flStyle & SPBS_MASTER)) spin_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    const ULONG just = cs.flStyle & SPBS_JUSTCENTER;
    if (just == SPBS_JUSTRIGHT)
      spin_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (just == SPBS_JUSTCENTER)
      spin_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QObject::connect(spin_, &QSpinBox::valueChanged, [this] {
      if (!quiet_) pm::internal::NotifyOwner(hwnd_, SPBN_CHANGE, MPFROMHWND(hwnd_));
    });
    // The mouse lands on the field inside; the spin button's procedure hears it first.
    if (auto* field = spin_->findChild<QLineEdit*>()) pm::internal::TranslateInput(w.hwnd, field);
  }

  QWidget* Widget() override { return spin_; }

  bool QueryText(Window&, std::string& text) override {
    text = pm::internal::FromQt(spin_->cleanText());
    return true;
  }

  void SetLimits(LONG upper, LONG lower) {
    quiet_ = true;
    spin_->setRange(std::min(lower, upper), std::max(lower, upper));
    quiet_ = false;
  }
  bool SetValue(LONG v) {
    if (v < spin_->minimum() || v > spin_->maximum()) return false;
    quiet_ = true;
    spin_->setValue(v);
    quiet_ = false;
    return true;
  }
  // The typed text when it is a number within the limits (taken as the value
  // unless asked not to); otherwise the last value, and false.
  bool Query(LONG& out, USHORT how) {
    bool ok = false;
    const int typed = spin_->cleanText().trimmed().toInt(&ok);
    ok = ok && typed >= spin_->minimum() && typed <= spin_->maximum();
    if (ok && how != SPBQ_DONOTUPDATE)
      SetValue(typed);
    else if (!ok && how == SPBQ_ALWAYSUPDATE)
      SetValue(spin_->value());
    out = ok && how == SPBQ_DONOTUPDATE ? typed : spin_->value();
    return ok;
  }
  void QueryLimits(LONG* upper, LONG* lower) const {
    if (upper) *upper = spin_->maximum();
    if (lower) *lower = spin_->minimum();
  }
  void Spin(int steps) { spin_->stepBy(steps); }

 private:
  HWND hwnd_;
  QSpinBox* spin_;
  bool quiet_ = false;
};

MRESULT EXPENTRY SpinButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  SpinButtonControl* s = ControlOf<SpinButtonControl>(hwnd);
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case SPBM_SETLIMITS:
      s->SetLimits(static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)));
      return MRFROMLONG(TRUE);
    case SPBM_SETCURRENTVALUE:
      return MRFROMLONG(s->SetValue(static_cast<LONG>(LONGFROMMP(mp1))) ? TRUE : FALSE);
    case SPBM_QUERYVALUE: {
      LONG v = 0;
      const bool ok = s->Query(v, SHORT2FROMMP(mp2));
      if (auto* out = static_cast<LONG*>(PVOIDFROMMP(mp1))) *out = v;
      return MRFROMLONG(ok ? TRUE : FALSE);
    }
    case SPBM_QUERYLIMITS:
      s->QueryLimits(static_cast<LONG*>(PVOIDFROMMP(mp1)), static_cast<LONG*>(PVOIDFROMMP(mp2)));
      return MRFROMLONG(TRUE);
    case SPBM_SPINUP: s->Spin(static_cast<int>(LONGFROMMP(mp1))); return MRFROMLONG(TRUE);
    case SPBM_SPINDOWN: s->Spin(-static_cast<int>(LONGFROMMP(mp1))); return MRFROMLONG(TRUE);
    default: return TextFieldDefault(hwnd, msg, mp1, mp2);
  }
}

}  // namespace
}  // namespace pm::controls

namespace pm::internal {
void RegisterSpinButtonClass() {
  pm::controls::RegisterControlClass<pm::controls::SpinButtonControl>(WC_SPINBUTTON,
                                                                      pm::controls::SpinButtonProc);
}
}  // namespace pm::internal
