#include "entry_texts.h"

#include <algorithm>
#include <utility>

#include "runtime/system.h"

namespace tn {
namespace {

constexpr std::size_t kFieldLimit = 4095;
constexpr std::size_t kMostALimitSays = 0xFFFF;  // the limit travels as a USHORT

void SetLimit(HWND dlg, ULONG id, std::size_t bytes) {
  // Each kind of field hears only its own message: the memo is a multi-line one.
  WinSendDlgItemMsg(dlg, id, EM_SETTEXTLIMIT, MPFROMSHORT(std::min(bytes, kMostALimitSays)), nullptr);
  WinSendDlgItemMsg(dlg, id, MLM_SETTEXTLIMIT, MPFROMLONG(static_cast<LONG>(bytes)), nullptr);
}

}  // namespace

std::string DlgItemText(HWND dlg, ULONG id) {
  const ULONG length = WinQueryDlgItemTextLength(dlg, id);
  std::string text(length + 1, '\0');
  text.resize(WinQueryDlgItemText(dlg, id, static_cast<LONG>(text.size()), text.data()));
  return text;
}

std::string SetEntryText(HWND dlg, ULONG id, const std::string& text) {
  SetLimit(dlg, id, std::max(kFieldLimit, text.size()));
  WinSetDlgItemText(dlg, id, text.c_str());
  std::string shown = DlgItemText(dlg, id);
  // A fallback for bytes that are not UTF-8 may read longer than the bytes themselves.
  if (shown.size() > text.size() && shown.size() > kFieldLimit) SetLimit(dlg, id, shown.size());
  return shown;
}

void TakeEntryText(HWND dlg, ULONG id, const std::string& shown, std::string& text) {
  std::string now = DlgItemText(dlg, id);
  // Either copy may be a password: the one not kept is wiped.
  if (now != shown) std::swap(text, now);
  SecureWipe(now.data(), now.capacity());
}

}  // namespace tn
