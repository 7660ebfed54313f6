/*
 * Helpers for the control classes: they turn label text into what Qt widgets expect, register
 * window classes, read bitmap numbers and copy text into callers' buffers.
 */
#include "controls/control_support.h"

#include <algorithm>
#include <cstring>

namespace pm::controls {

QString MnemonicText(const std::string& pm) {
  std::string out;
  out.reserve(pm.size() + 2);
  bool marked = false;
  for (char c : pm) {
    if (c == '&') {
      // Only the first "~" becomes the mnemonic and later ones stay as text: "~Save & ~Exit" turns
      // into "&Save && ~Exit".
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

bool BitmapName(const std::string& text, ULONG& id) {
  // Eleven characters are "#" and ten digits, enough for 4294967295, so n cannot overflow before
  // the range check. On false, id is left unchanged.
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

LONG CopyOut(const char* text, std::size_t size, LONG cch, PCH buffer) {
  if (!buffer || cch <= 0) return 0;
  // One byte is kept for the terminator: seven characters into a buffer of 5 copy 4 and return 4.
  LONG n = std::min<LONG>(cch - 1, static_cast<LONG>(size));
  if (n > 0) std::memcpy(buffer, text, static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

}  // namespace pm::controls
