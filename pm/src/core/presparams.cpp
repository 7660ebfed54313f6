// Presentation parameters: fonts and colours of a window.
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <cstring>
#include "pm/gpi.h"
#include "pm/internal/bridge.h"
#include "pm/win.h"
#include "state.h"

namespace pm::internal {

// "9.WarpSans" and its like name the desktop's sans-serif at that size; the monospaced
// faces of the platform become the desktop's fixed font.
QFont FontFromNameSize(const std::string& nameSize) {
  // The general font is the base that the later steps adjust. "10.Courier Bold" gives size 10 and
  // face "Courier Bold", so the result is the fixed font, bold, at 10 points; a face that matches
  // no test keeps the general font.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  auto dot = nameSize.find('.');
  if (dot == std::string::npos) return font;
  int points = std::atoi(nameSize.substr(0, dot).c_str());
  std::string face = nameSize.substr(dot + 1);
  std::string lower;
  // Lower case makes the searches below ignore case; the unsigned char cast is needed because
  // tolower is undefined for negative char values.
  for (char c : face) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos ||
      lower.find("vio") != std::string::npos) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  // Bold and size come after the switch to the fixed font, which replaces the whole QFont and
  // would lose them.
  if (lower.find("bold") != std::string::npos) font.setBold(true);
  if (points > 0) font.setPointSize(points);
  return font;
}

// An RGB entry wins over an index entry. A negative RGB value ends the search, so the index is not
// consulted; out is written only when the result is true.
static bool ColorParam(const Window& w, ULONG rgbId, ULONG indexId, QColor& out) {
  auto it = w.presParams.find(rgbId);
  if (it != w.presParams.end() && it->second.size() >= 4) {
    ULONG v;
    std::memcpy(&v, it->second.data(), 4);
    if (static_cast<LONG>(v) < 0) return false;  // a negative RGB value means "default"
    out = ColorOf(static_cast<LONG>(v), true);
    return true;
  }
  it = w.presParams.find(indexId);
  if (it != w.presParams.end() && it->second.size() >= 4) {
    LONG v;
    std::memcpy(&v, it->second.data(), 4);
    out = ColorOf(v);
    return true;
  }
  return false;
}

// Works from all stored parameters, so it can be repeated after each change. It starts from the
// widget's present palette, which leaves roles without a parameter as they are.
void ApplyPresParams(Window& w) {
  if (!w.widget) return;
  auto font = w.presParams.find(PP_FONTNAMESIZE);
  if (font != w.presParams.end()) {
    std::string nameSize(font->second.begin(), font->second.end());
    // Cuts the name at its first NUL, since the stored bytes may include the caller's terminator.
    nameSize = nameSize.c_str();
    w.widget->setFont(FontFromNameSize(nameSize));
  }
  QPalette pal = w.widget->palette();
  QColor c;
  bool changed = false;
  if (ColorParam(w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, c)) {
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    changed = true;
  } else if (w.presParams.count(PP_BACKGROUNDCOLOR)) {
    // A background entry that gives no colour puts these three roles back to the application's
    // defaults.
    pal.setColor(QPalette::Window, QPalette().color(QPalette::Window));
    pal.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    pal.setColor(QPalette::Button, QPalette().color(QPalette::Button));
    changed = true;
  }
  if (ColorParam(w, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, c)) {
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    changed = true;
  }
  if (changed) w.widget->setPalette(pal);
}

}  // namespace pm::internal

using namespace pm::internal;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  Window* w = Find(hwnd);
  if (!w || pbParam == nullptr || IsDesktop(hwnd)) return FALSE;
  auto* bytes = static_cast<unsigned char*>(pbParam);
  // The value is stored before the control and the window procedure hear of it, so a query from
  // either finds the new one.
  w->presParams[id].assign(bytes, bytes + cbParam);
  ApplyPresParams(*w);
  if (w->control) w->control->PresParamChanged(*w, id);
  if (w->widget) w->widget->update();
  WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
  return TRUE;
}

// The nearest window wins: both ids are tried on one window, id1 first, before its parent is
// asked. The result is the byte count cut to cbBuf, so a 12-byte value with room for 8 returns 8;
// 0 means nothing was found.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs) {
  for (Window* w = Find(hwnd); w; w = (fs & QPF_NOINHERIT) ? nullptr : Find(w->parent)) {
    for (ULONG id : {id1, id2}) {
      if (!id) continue;
      auto it = w->presParams.find(id);
      if (it == w->presParams.end()) continue;
      ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(it->second.size()));
      if (pbBuf) std::memcpy(pbBuf, it->second.data(), n);
      if (pulId) *pulId = id;
      return n;
    }
    if (IsDesktop(w->hwnd)) break;
  }
  return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
  Window* w = Find(hwnd);
  if (!w || !w->presParams.erase(id)) return FALSE;
  if (w->widget) {
    // Clearing the whole palette is what makes the removed colour go; ApplyPresParams then puts
    // the remaining ones back.
    w->widget->setPalette(QPalette());
    if (id == PP_FONTNAMESIZE) w->widget->setFont(QFont());
  }
  ApplyPresParams(*w);
  WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
  return TRUE;
}
