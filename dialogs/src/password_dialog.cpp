/*
 * Asks for a key ring's passphrase, once or twice, and lets the person go on without one. The
 * caller's PasswordAnswer hangs on the window and supplies the message, the button texts and an
 * optional check. Pressing the encryption button runs TakePassphrase: a refused passphrase leads
 * to AskAgain and another try, an accepted one is moved into the answer and the dialog closes.
 */
#include "dialogs/password_dialog.h"

#include "resources/command_ids.h"
#include "document/record_fields.h"
#include "entry_texts.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr USHORT kPassphraseLimit = 4095;
constexpr char kNeedsPassphrase[] =
    "Encryption needs a passphrase: type one, or choose \"Don't encrypt\" for a key ring without one.";
constexpr char kTypedDifferently[] =
    "The two passphrases differ. Type the passphrase again in both fields: it protects everything you keep "
    "in this key ring.";

PasswordAnswer* AnswerOf(HWND dlg) { return static_cast<PasswordAnswer*>(WinQueryWindowPtr(dlg, QWL_USER)); }

// Window positions count upward from the bottom in Presentation Manager, so moving down means a
// smaller y. The zero sizes are ignored without SWP_SIZE.
void MoveDown(HWND window, LONG by) {
  SWP s{};
  WinQueryWindowPos(window, &s);
  WinSetWindowPos(window, NULLHANDLE, s.x, s.y - by, 0, 0, SWP_MOVE);
}

// Without the second field its row goes, and what is above it moves down into its place.
void DropAgainRow(HWND dlg) {
  SWP again{}, first{}, frame{};
  WinQueryWindowPos(WinWindowFromID(dlg, ids::PassphraseAgainField), &again);
  WinQueryWindowPos(WinWindowFromID(dlg, PassphraseField), &first);
  // The first field lies above the second, so the row is positive: with the fields at 60 and 40,
  // it is 20.
  const LONG row = first.y - again.y;
  WinShowWindow(WinWindowFromID(dlg, ids::PassphraseAgainLabel), FALSE);
  WinShowWindow(WinWindowFromID(dlg, ids::PassphraseAgainField), FALSE);
  for (ULONG id : {ULONG{ids::PassphraseMessage}, PassphraseLabel, PassphraseField})
    MoveDown(WinWindowFromID(dlg, id), row);
  WinQueryWindowPos(dlg, &frame);
  // The bottom edge rises by what the height loses, so the top edge stays in place on the screen.
  WinSetWindowPos(dlg, NULLHANDLE, frame.x, frame.y + row, frame.cx, frame.cy - row, SWP_MOVE | SWP_SIZE);
}

// The typed passphrases go, and the first field takes the keys for the next try.
void AskAgain(HWND dlg, const std::string& why) {
  WinSetDlgItemText(dlg, ids::PassphraseMessage, why.c_str());
  WinSetDlgItemText(dlg, PassphraseField, "");
  WinSetDlgItemText(dlg, ids::PassphraseAgainField, "");
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, PassphraseField));
}

// True when the typed passphrase is taken into the answer; otherwise the dialog says why not.
bool TakePassphrase(HWND dlg, PasswordAnswer& answer) {
  std::string typed = DlgItemText(dlg, PassphraseField);
  // With one field the typed text is compared with itself, so the test for a difference cannot
  // fail.
  std::string again = answer.AskTwice ? DlgItemText(dlg, ids::PassphraseAgainField) : typed;
  std::string problem;
  // The caller's check comes last and sees just a passphrase that is not blank and was typed
  // alike. An empty string from it means accepted.
  if (IsBlank(typed.c_str()))
    problem = kNeedsPassphrase;
  else if (typed != again)
    problem = kTypedDifferently;
  else if (answer.Check)
    problem = answer.Check(typed);
  SecureWipe(again);
  if (!problem.empty()) {
    SecureWipe(typed);
    AskAgain(dlg, problem);
    return false;
  }
  // Wipe also resets UseEncryption, so the flag has to be set after it.
  answer.Wipe();
  answer.Passphrase.swap(typed);
  SecureWipe(typed);
  answer.UseEncryption = true;
  return true;
}

}  // namespace

// Clears the result but keeps the message, the button texts and the check, so the same answer can
// be used to ask again.
void PasswordAnswer::Wipe() {
  SecureWipe(Passphrase);
  Passphrase.clear();
  UseEncryption = false;
}

MRESULT EXPENTRY PasswordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
      WinSendDlgItemMsg(hwnd, PassphraseField, EM_SETTEXTLIMIT, MPFROMSHORT(kPassphraseLimit), nullptr);
      WinSendDlgItemMsg(hwnd, ids::PassphraseAgainField, EM_SETTEXTLIMIT, MPFROMSHORT(kPassphraseLimit),
                        nullptr);
      const PasswordAnswer* answer = AnswerOf(hwnd);
      // Without an answer there is nothing to ask for a second field, so the row goes then too.
      if (!answer || !answer->AskTwice) DropAgainRow(hwnd);
      if (answer) {
        WinSetDlgItemText(hwnd, ids::PassphraseMessage, answer->Message.c_str());
        // An empty text keeps the label the button has from the dialog resource.
        if (!answer->UseText.empty()) WinSetDlgItemText(hwnd, UseEncryptionButton, answer->UseText.c_str());
        if (!answer->CancelText.empty())
          WinSetDlgItemText(hwnd, DontEncryptButton, answer->CancelText.c_str());
      }
      return MRFROMLONG(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case UseEncryptionButton: {
          PasswordAnswer* answer = AnswerOf(hwnd);
          // Returning without dismissing keeps the dialog open for the next try.
          if (answer && !TakePassphrase(hwnd, *answer)) return nullptr;
          WinDismissDlg(hwnd, 1);
          return nullptr;
        }
        case DontEncryptButton: WinDismissDlg(hwnd, 0); return nullptr;
      }
      return nullptr;
    case WM_DESTROY:
      // The fields held the passphrase.
      WinSetDlgItemText(hwnd, PassphraseField, "");
      WinSetDlgItemText(hwnd, ids::PassphraseAgainField, "");
      WinSetWindowPtr(hwnd, QWL_USER, nullptr);
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Returns 1 when the encryption button closed the dialog and 0 when the other one did; in that
// case no passphrase has been put into the answer.
ULONG RunPasswordDialog(HWND owner, PasswordAnswer& answer) {
  return WinDlgBox(HWND_DESKTOP, owner, PasswordDlgProc, NULLHANDLE, PasswordDialogId, &answer);
}

}  // namespace tn
