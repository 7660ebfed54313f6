#pragma once
// The Password Configuration dialog (template 1200): at start-up, whether the run is
// encrypted and under which passphrase; for a file that "~Load..." cannot open, that
// file's passphrase.
#include <functional>
#include <string>

#include "pm/types.h"

namespace tn {

// The answer, and what the dialog is to ask. UseEncryption is true only after "~Use
// encryption" with a passphrase that is not blank (a blank one keeps the dialog open with
// a word about it); Passphrase is what was typed then, empty otherwise. The caller copies
// both where they belong and lets the answer go: it wipes the passphrase, and cannot be
// copied.
struct PasswordAnswer {
  bool UseEncryption = false;
  std::string Passphrase;

  // Set for a key ring that does not exist yet: the passphrase is typed twice, and the two
  // must match, so that one typo does not lock the user out.
  bool AskTwice = false;
  // Shown above the fields when the dialog opens; none leaves the line empty.
  std::string Message;
  // The texts of the "~Use encryption" and "~Don't encrypt" buttons, when the dialog asks
  // for something else; none keeps them.
  std::string UseText;
  std::string CancelText;
  // Tried on each passphrase before it is taken: a text back keeps the dialog open with
  // that text shown, to try again or cancel; an empty text takes the passphrase.
  std::function<std::string(const std::string& passphrase)> Check;

  PasswordAnswer() = default;
  PasswordAnswer(const PasswordAnswer&) = delete;
  PasswordAnswer& operator=(const PasswordAnswer&) = delete;
  ~PasswordAnswer() { Wipe(); }
  void Wipe();
};

// Runs the dialog modally over owner (the main frame). 1 after "~Use encryption" with a
// passphrase taken, 0 after "~Don't encrypt" or closing; either way the answer says what
// to do. The entry fields are wiped before the dialog goes.
ULONG RunPasswordDialog(HWND owner, PasswordAnswer& answer);

// The dialog procedure; its creation parameter is the PasswordAnswer to fill.
MRESULT EXPENTRY PasswordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
