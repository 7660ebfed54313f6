// WC_ENTRYFIELD's two kinds behind its one window procedure: a QLineEdit, and for
// ES_UNREADABLE the secret field, which keeps a passphrase in one buffer it wipes.
#pragma once
#include <string>

#include <memory>

#include "controls/control_support.h"
#include "pm/controls.h"

namespace pm::controls {

// PM's entry fields take 32 bytes until told otherwise.
constexpr int kEntryFieldDefaultLimit = 32;

class EntryField : public Control {
 public:
  explicit EntryField(HWND hwnd) : hwnd_(hwnd) {}
  // The most bytes typing or pasting may leave; the program's own text is taken whole.
  virtual void SetLimit(int bytes) = 0;
  virtual void SetReadOnly(bool on) = 0;
  // Selects characters first up to last (not included), the cursor at last.
  virtual void Select(int first, int last) = 0;
  // The greyed hint of an empty field; a field of secrets shows none.
  virtual void SetHint(const std::string&) {}

  bool TakeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }

 protected:
  // The text changed: remembered for EM_QUERYCHANGED, and the owner hears EN_CHANGE.
  void Changed() {
    changed_ = true;
    pm::internal::NotifyOwner(hwnd_, EN_CHANGE, MPFROMHWND(hwnd_));
  }

  HWND hwnd_;

 private:
  bool changed_ = false;
};

std::unique_ptr<EntryField> MakeSecretField(Window& w, const CREATESTRUCT& cs);

}  // namespace pm::controls
