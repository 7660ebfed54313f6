// A copied password stays on the clipboard for the window layer's delay (half a minute
// unless set otherwise). It is taken off only while the clipboard still holds it:
// whatever the user copied since is left alone.
#include "main_window.h"

namespace tn {

void ForgetPasswordLater() { PmClearClipboardSecretLater(); }

void ClearPasswordFromClipboard() { PmClearClipboardSecret(); }

}  // namespace tn
