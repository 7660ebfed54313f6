// Secrets on the clipboard: a password the program copies (WinSetClipbrdData followed by
// PmClearClipboardSecretLater) and any copy out of a PmSetSecretText field. Each carries
// the password-manager hint, is taken off after the delay unless something else was
// copied since, and its copies of the text are wiped when it goes.
#pragma once
#include <QByteArray>
#include <QString>

#include "pm/internal/qt_wipe.h"

namespace pm::internal {

// Puts the text (as bytes, with the text Qt shows) on the clipboard, wiped when it goes;
// secret starts the delay after which it is taken off.
void PutTextOnClipboard(const QByteArray& bytes, bool secret);
void PutTextOnClipboard(const QString& text, bool secret);
// The format that carries the text's bytes as they were given.
const QString& ClipboardBytesMime();

}  // namespace pm::internal
