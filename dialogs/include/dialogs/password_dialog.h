#pragma once
// The Password Configuration dialog (template 1200), asked once at start-up: whether the
// run is encrypted, and under which passphrase.
#include <string>

#include "pm/types.h"

namespace tn {

// The answer. UseEncryption is true only after "~Use encryption" with a passphrase that
// is not blank; Passphrase is what was typed then, empty otherwise. Start-up copies both
// into the document and lets the answer go: it wipes the passphrase, and cannot be copied.
struct PasswordAnswer {
  bool UseEncryption = false;
  std::string Passphrase;

  PasswordAnswer() = default;
  PasswordAnswer(const PasswordAnswer&) = delete;
  PasswordAnswer& operator=(const PasswordAnswer&) = delete;
  ~PasswordAnswer() { Wipe(); }
  void Wipe();
};

// Runs the dialog modally over owner (the main frame). 1 after "~Use encryption", 0
// after "~Don't encrypt" or closing; either way the answer says what to do. The entry
// field is wiped before the dialog goes.
ULONG RunPasswordDialog(HWND owner, PasswordAnswer& answer);

// The dialog procedure; its creation parameter is the PasswordAnswer to fill.
MRESULT EXPENTRY PasswordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
