/*
 * Asks for a passphrase and returns the choice in the caller's PasswordAnswer, whose address sits
 * in QWL_USER from WM_INITDLG to WM_DESTROY. The encryption button copies the field into the
 * answer and returns 1; the other button returns 0 and leaves the answer alone.
 */
#include "dialogs/password_dialog.h"

#include "dialogs/dialog_ids.h"
#include "document/record_fields.h"
#include "entry_texts.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr USHORT kPassphraseLimit = 4095;

PasswordAnswer* AnswerOf(HWND dlg) { return static_cast<PasswordAnswer*>(WinQueryWindowPtr(dlg, QWL_USER)); }

void TakePassphrase(HWND dlg, PasswordAnswer& answer) {
  std::string typed = DlgItemText(dlg, PassphraseField);
  answer.Wipe();
  answer.Passphrase.swap(typed);
  SecureWipe(typed);
  // A blank passphrase means no encryption, whichever button was pressed.
  answer.UseEncryption = !IsBlank(answer.Passphrase.c_str());
}

}  // namespace

void PasswordAnswer::Wipe() {
  // Wiping comes first, because clear() only resets the length and can leave the characters in
  // memory.
  SecureWipe(Passphrase);
  Passphrase.clear();
  UseEncryption = false;
}

MRESULT EXPENTRY PasswordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
      WinSendDlgItemMsg(hwnd, PassphraseField, EM_SETTEXTLIMIT, MPFROMSHORT(kPassphraseLimit), nullptr);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case UseEncryptionButton:
          if (PasswordAnswer* answer = AnswerOf(hwnd)) TakePassphrase(hwnd, *answer);
          // The result is 1 even for a blank passphrase, so the caller has to look at
          // UseEncryption.
          WinDismissDlg(hwnd, 1);
          return nullptr;
        case DontEncryptButton: WinDismissDlg(hwnd, 0); return nullptr;
      }
      return nullptr;
    case WM_DESTROY:
      // The field held the passphrase.
      WinSetDlgItemText(hwnd, PassphraseField, "");
      // From here on AnswerOf returns null.
      WinSetWindowPtr(hwnd, QWL_USER, nullptr);
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG RunPasswordDialog(HWND owner, PasswordAnswer& answer) {
  return WinDlgBox(HWND_DESKTOP, owner, PasswordDlgProc, NULLHANDLE, PasswordDialogId, &answer);
}

}  // namespace tn
