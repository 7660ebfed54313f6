// What the control classes share: finding a window's control object, texts for
// Qt widgets, class registration and notifications.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "pm/internal/bridge.h"
#include "pm/internal/window.h"

namespace pm::controls {

using pm::internal::Control;
using pm::internal::Window;

template <class T>
T* ControlOf(HWND hwnd) {
  Window* w = pm::internal::Find(hwnd);
  return w ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// A PM label for a Qt widget that reads "&" as its mnemonic: "~" marks the
// mnemonic, a literal "&" is doubled.
QString MnemonicText(const std::string& pm);
// A text shown as it is by a widget that would read "&" as a mnemonic.
QString LiteralText(const std::string& pm);

// Registers a system class whose windows get the control factory makes.
void RegisterControlClass(PCSZ code, PFNWP proc, pm::internal::ControlFactory factory);
// The same for a T made from (Window&, CREATESTRUCT).
template <class T>
void RegisterControlClass(PCSZ code, PFNWP proc) {
  RegisterControlClass(code, proc, [](Window& w, const CREATESTRUCT& cs) -> std::unique_ptr<Control> {
    return std::make_unique<T>(w, cs);
  });
}

// Whether a key (the QMSG of WM_TRANSLATEACCEL) edits text, so that a text field keeps it
// from the accelerator tables: typing, moving, deleting, Enter, and Ctrl with the arrows,
// Home, End, Backspace, Delete, Insert and A, C, V, X, Y, Z. Function keys, Escape, Tab
// and the other Ctrl and Alt chords are the program's.
bool TextEditingKey(const QMSG* qmsg);
// What every text field does with a message it has no case for: no menu of its own on a
// right click (PM's text fields leave it to the program), its editing keys kept from the
// accelerator tables, the rest as any window.
MRESULT TextFieldDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Whether the text is the name of a bitmap resource ("#257"); gives its number.
bool BitmapName(const std::string& text, ULONG& id);

// Copies text into a caller's buffer of cch bytes, cut and terminated; returns the length copied.
LONG CopyOut(const char* text, std::size_t size, LONG cch, PCH buffer);
inline LONG CopyOut(const std::string& text, LONG cch, PCH buffer) {
  return CopyOut(text.data(), text.size(), cch, buffer);
}

}  // namespace pm::controls
