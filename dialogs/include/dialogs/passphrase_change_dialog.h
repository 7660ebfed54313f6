#pragma once
// The Change Passphrase dialog (template 1400): the current passphrase, then the new one
// twice. "Encrypt..." in a plain run asks the same without a current passphrase.
#include <string>

#include "pm/types.h"

namespace tn {

class TnXMLDocClass;

// What the dialog works with. Current is the document whose passphrase must be typed
// first, or none (Encrypt). After OK, NewPassphrase holds the new passphrase (not empty,
// typed the same twice); it is wiped when the request goes, and cannot be copied.
struct PassphraseChangeRequest {
  const TnXMLDocClass* Current = nullptr;
  std::string NewPassphrase;

  PassphraseChangeRequest() = default;
  PassphraseChangeRequest(const PassphraseChangeRequest&) = delete;
  PassphraseChangeRequest& operator=(const PassphraseChangeRequest&) = delete;
  ~PassphraseChangeRequest();
};

// Runs the dialog modally over owner; DID_OK only when the current passphrase was right
// and the new one was typed twice alike and is not empty. A refused OK keeps the dialog
// open and says why in it. Every entry field is wiped before the dialog goes.
ULONG RunPassphraseChangeDialog(HWND owner, PassphraseChangeRequest& request);

// The dialog procedure; its creation parameter is the PassphraseChangeRequest.
MRESULT EXPENTRY PassphraseChangeDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
