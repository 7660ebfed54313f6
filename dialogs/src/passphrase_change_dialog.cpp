/*
 * Asks for a new passphrase twice, and for the current one first when the request has something to
 * check it against. The window keeps a bare pointer to the caller's request and owns no state of
 * its own. OK runs TakeNewPassphrase, which either moves the new passphrase into the request or
 * keeps the dialog open through Refuse. The fields are emptied when the window goes.
 */
#include "dialogs/passphrase_change_dialog.h"

#include "document/xml_doc.h"
#include "entry_texts.h"
#include "resources/command_ids.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr USHORT kPassphraseLimit = 4095;
constexpr ULONG kFields[] = {ids::CurrentPassphraseField, ids::NewPassphraseField,
                             ids::RepeatPassphraseField};

// Null once WM_DESTROY has cleared it.
PassphraseChangeRequest* RequestOf(HWND dlg) {
  return static_cast<PassphraseChangeRequest*>(WinQueryWindowPtr(dlg, QWL_USER));
}

// A field's text, wiped from the field as well when asked.
std::string TakeField(HWND dlg, ULONG id, bool clear) {
  std::string text = DlgItemText(dlg, id);
  if (clear) WinSetDlgItemText(dlg, id, "");
  return text;
}

// Keeps the dialog open with the reason shown, and the focus on the field to retype.
void Refuse(HWND dlg, const char* why, ULONG retype) {
  WinSetDlgItemText(dlg, ids::PassphraseChangeProblem, why);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, retype));
}

// True when the request may close with OK; the typed texts are wiped on every path.
bool TakeNewPassphrase(HWND dlg, PassphraseChangeRequest& request) {
  if (request.Current) {
    std::string current = TakeField(dlg, ids::CurrentPassphraseField, false);
    const bool right = request.Current->IsPassphrase(current);
    SecureWipe(current);
    // A wrong current passphrase empties its own field alone, so the new one need not be typed
    // again.
    if (!right) {
      WinSetDlgItemText(dlg, ids::CurrentPassphraseField, "");
      Refuse(dlg, "The current passphrase is not right.", ids::CurrentPassphraseField);
      return false;
    }
  }
  std::string first = TakeField(dlg, ids::NewPassphraseField, false);
  std::string second = TakeField(dlg, ids::RepeatPassphraseField, false);
  // Emptiness is tested first: two empty fields are equal and would otherwise pass.
  const char* problem = first.empty()     ? "The new passphrase may not be empty."
                        : first != second ? "The two new passphrases are not the same."
                                          : nullptr;
  // The second copy has done its work once compared. The problem points to fixed text, so wiping
  // the strings does not touch it.
  SecureWipe(second);
  if (problem) {
    SecureWipe(first);
    WinSetDlgItemText(dlg, ids::NewPassphraseField, "");
    WinSetDlgItemText(dlg, ids::RepeatPassphraseField, "");
    Refuse(dlg, problem, ids::NewPassphraseField);
    return false;
  }
  SecureWipe(request.NewPassphrase);
  // Swapping hands over the buffer itself and leaves no further copy; first then holds what the
  // request had before.
  request.NewPassphrase.swap(first);
  SecureWipe(first);
  return true;
}

// Encrypt asks no current passphrase: its field goes, and the texts say what happens.
// True when the focus was set here.
bool InitDialog(HWND dlg, const PassphraseChangeRequest& request) {
  for (ULONG id : kFields)
    WinSendDlgItemMsg(dlg, id, EM_SETTEXTLIMIT, MPFROMSHORT(kPassphraseLimit), nullptr);
  // Returning false leaves the first focus to the dialog manager, as the result becomes the answer
  // to WM_INITDLG.
  if (request.Current) return false;
  WinSetWindowText(dlg, "Encrypt Key Ring");
  WinSetDlgItemText(dlg, ids::CurrentPassphraseLabel, "Choose a passphrase:");
  WinShowWindow(WinWindowFromID(dlg, ids::CurrentPassphraseField), FALSE);
  // Hidden and disabled as well, so that the field can take neither the focus nor keys.
  WinEnableWindow(WinWindowFromID(dlg, ids::CurrentPassphraseField), FALSE);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, ids::NewPassphraseField));
  return true;
}

}  // namespace

// The new passphrase is wiped wherever the request ends its life, also when the caller leaves
// early.
PassphraseChangeRequest::~PassphraseChangeRequest() { SecureWipe(NewPassphrase); }

MRESULT EXPENTRY PassphraseChangeDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
      if (PassphraseChangeRequest* request = RequestOf(hwnd)) return MRFROMLONG(InitDialog(hwnd, *request));
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
          // The dialog closes when the passphrase has been taken. After a refusal, or without a
          // request, it stays open.
          if (PassphraseChangeRequest* request = RequestOf(hwnd);
              request && TakeNewPassphrase(hwnd, *request))
            WinDismissDlg(hwnd, DID_OK);
          return nullptr;
        case DID_CANCEL: WinDismissDlg(hwnd, DID_CANCEL); return nullptr;
      }
      return nullptr;
    case WM_DESTROY:
      // The fields held passphrases.
      for (ULONG id : kFields) WinSetDlgItemText(hwnd, id, "");
      WinSetWindowPtr(hwnd, QWL_USER, nullptr);
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Returns DID_OK with NewPassphrase filled, or DID_CANCEL with the request unchanged.
ULONG RunPassphraseChangeDialog(HWND owner, PassphraseChangeRequest& request) {
  return WinDlgBox(HWND_DESKTOP, owner, PassphraseChangeDlgProc, NULLHANDLE, ids::PassphraseChangeDialog,
                   &request);
}

}  // namespace tn
