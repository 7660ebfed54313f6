/*
 * Turns PM's conventions into what Qt widgets and callers take: "~" labels, "#n" bitmap names,
 * editing keys, texts for C buffers. A text field's window procedure hands its leftover messages
 * to TextFieldDefault, which asks TextEditingKey about WM_TRANSLATEACCEL. The functions share no
 * state here.
 */
#include "controls/control_support.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pm/accel.h"

namespace pm::controls {

// Only the first "~" becomes the mnemonic, later ones stay as text: "~Cut & ~paste" gives "&Cut &&
// ~paste".
QString MnemonicText(const std::string& pm) {
  std::string out;
  out.reserve(pm.size() + 2);
  bool marked = false;
  for (char c : pm) {
    if (c == '&') {
      out += "&&";
    } else if (c == '~' && !marked) {
      out += '&';
      marked = true;
    } else {
      out += c;
    }
  }
  return pm::internal::ToQt(out);
}

QString LiteralText(const std::string& pm) {
  return pm::internal::ToQt(pm).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void RegisterControlClass(PCSZ code, PFNWP proc, pm::internal::ControlFactory factory) {
  pm::internal::WindowClass cls;
  cls.name = pm::internal::ClassKey(code);
  cls.proc = proc;
  cls.cbWindowData = 8;  // QWL_USER for the program, as on every system class
  cls.factory = std::move(factory);
  pm::internal::RegisterClass(std::move(cls));
}

MRESULT TextFieldDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CONTEXTMENU: return nullptr;
    case WM_TRANSLATEACCEL:
      if (TextEditingKey(static_cast<const QMSG*>(mp1))) return MRFROMLONG(FALSE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

bool TextEditingKey(const QMSG* qmsg) {
  if (!qmsg || qmsg->msg != WM_CHAR) return false;
  const USHORT kc = SHORT1FROMMP(qmsg->mp1);
  const USHORT ch = SHORT1FROMMP(qmsg->mp2), vk = SHORT2FROMMP(qmsg->mp2);
  if (kc & KC_ALT) return false;
  if (!(kc & KC_CTRL)) {
    if (kc & KC_VIRTUALKEY)
      return !(vk >= VK_F1 && vk <= VK_F12) && vk != VK_ESC && vk != VK_TAB && vk != VK_BACKTAB;
    return (kc & KC_CHAR) != 0;
  }
  if (kc & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END:
      case VK_BACKSPACE:
      case VK_DELETE:
      case VK_INSERT: return true;
      default: return false;
    }
  }
  // The range check comes first because std::tolower is undefined for values that do not fit an
  // unsigned char.
  if (!(kc & KC_CHAR) || ch >= 0x80) return false;
  switch (std::tolower(ch)) {
    case 'a':
    case 'c':
    case 'v':
    case 'x':
    case 'y':
    case 'z': return true;
    default: return false;
  }
}

// At most ten digits pass the length check, so n cannot overflow before it is compared:
// "#4294967295" is taken, "#4294967296" is not. On false, id is left untouched.
bool BitmapName(const std::string& text, ULONG& id) {
  if (text.size() < 2 || text[0] != '#' || text.size() > 11) return false;
  unsigned long long n = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + static_cast<unsigned>(text[i] - '0');
  }
  if (n > 0xFFFFFFFFull) return false;
  id = static_cast<ULONG>(n);
  return true;
}

// The terminator takes one of the cch bytes: ten bytes into a buffer of 4 copy 3 and return 3. The
// cut counts bytes, so it may split a UTF-8 character.
LONG CopyOut(const char* text, std::size_t size, LONG cch, PCH buffer) {
  if (!buffer || cch <= 0) return 0;
  LONG n = std::min<LONG>(cch - 1, static_cast<LONG>(size));
  if (n > 0) std::memcpy(buffer, text, static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

}  // namespace pm::controls
