#include "dialogs/password_dialog.h"

#include "runtime/system.h"

namespace tn {

void PasswordAnswer::Wipe() {
  SecureWipe(Passphrase);
  Passphrase.clear();
  UseEncryption = false;
}

}  // namespace tn
