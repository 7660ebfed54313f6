// Accelerator tables, and the key presses they turn into commands before any widget sees
// them.
#include <QKeyEvent>
#include <QWidget>
#include <cctype>
#include <map>
#include "pm/accel.h"
#include "pm/frame.h"
#include "pm/menu.h"
#include "pm/resources.h"
#include "pm/internal/bridge.h"
#include "pm/internal/lastresort.h"
#include "state.h"

namespace {

using Table = std::vector<ACCEL>;

std::map<HACCEL, Table>& Tables() {
  static std::map<HACCEL, Table> tables;
  return tables;
}
// The tables set on frames; key 0 is the queue's.
std::map<HWND, HACCEL>& FrameTables() {
  static std::map<HWND, HACCEL> frames;
  return frames;
}

// Counts up from 0x7A000001 and does not go back to a destroyed table's number, so a stale handle
// finds nothing and 0 stays free to mean no table.
HACCEL NewTable(Table table) {
  static HACCEL next = 0x7A000000;
  const HACCEL handle = ++next;
  Tables()[handle] = std::move(table);
  return handle;
}

constexpr USHORT kShiftKeys = AF_SHIFT | AF_CONTROL | AF_ALT;

// Puts the key's KC_ bits in AF_ terms, so that Matches can demand exactly the same set: an entry
// with AF_CONTROL alone does not answer Ctrl+Shift.
USHORT ShiftKeys(USHORT kc) {
  USHORT fs = 0;
  if (kc & KC_SHIFT) fs |= AF_SHIFT;
  if (kc & KC_CTRL) fs |= AF_CONTROL;
  if (kc & KC_ALT) fs |= AF_ALT;
  return fs;
}

bool Matches(const ACCEL& a, USHORT kc, USHORT ch, USHORT vk) {
  if ((a.fs & kShiftKeys) != ShiftKeys(kc)) return false;
  if (a.fs & AF_VIRTUALKEY) return (kc & KC_VIRTUALKEY) && a.key == vk;
  // Letter case is ignored, so an entry for 'S' answers 's'. KeyMessage packs UTF-8 bytes into ch,
  // lowest first: é arrives as 0xA9C3 and fails the bound, which also keeps tolower to ASCII.
  if (a.fs & AF_CHAR)
    return (kc & KC_CHAR) && ch < 0x80 && a.key < 0x80 && std::tolower(a.key) == std::tolower(ch);
  return false;
}

// A command whose menu item is disabled is not given by its key either.
bool CommandDisabled(HWND frame, USHORT cmd) {
  HWND menu = WinWindowFromID(frame, FID_MENU);
  // Without a menu, or with a command the menu does not hold, nothing can disable the key.
  if (!menu || !WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(cmd, TRUE), nullptr)) return false;
  return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(cmd, TRUE), MPFROMSHORT(MIA_DISABLED))) !=
         0;
}

}  // namespace

void PmAddAccelTableResource(HMODULE hmod, ULONG id, std::vector<ACCEL> table) {
  PmAddResource(hmod, RT_ACCELTABLE, id, std::make_shared<const Table>(std::move(table)));
}

HACCEL WinCreateAccelTable(HAB, PACCELTABLE pAccelTable) {
  if (!pAccelTable) return 0;
  return NewTable(Table(pAccelTable->aaccel, pAccelTable->aaccel + pAccelTable->cAccel));
}

HACCEL WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccelTable) {
  const auto* table = static_cast<const Table*>(PmFindResource(hmod, RT_ACCELTABLE, idAccelTable));
  // The handle gets its own copy, so destroying it leaves the resource loadable again.
  return table ? NewTable(*table) : 0;
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
  if (!Tables().erase(haccel)) return FALSE;
  // Frames that used the table lose their entry too, or WinQueryAccelTable would go on returning a
  // dead handle.
  std::erase_if(FrameTables(), [haccel](const auto& set) { return set.second == haccel; });
  return TRUE;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
  if (hwndFrame && !pm::internal::Find(hwndFrame)) return FALSE;
  if (haccel && !Tables().count(haccel)) return FALSE;
  // A zero handle takes the frame's table away, and succeeds even if none was set.
  if (haccel)
    FrameTables()[hwndFrame] = haccel;
  else
    FrameTables().erase(hwndFrame);
  return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame) {
  auto it = FrameTables().find(hwndFrame);
  return it == FrameTables().end() ? 0 : it->second;
}

// On a match the message is rewritten in place into the command; on FALSE it is left as it came.
BOOL WinTranslateAccel(HAB, HWND hwndFrame, HACCEL haccel, PQMSG pqmsg) {
  if (!pqmsg || pqmsg->msg != WM_CHAR) return FALSE;
  const USHORT kc = SHORT1FROMMP(pqmsg->mp1);
  if (kc & KC_KEYUP) return FALSE;
  auto table = Tables().find(haccel);
  if (table == Tables().end() || !WinIsWindowEnabled(hwndFrame)) return FALSE;
  const USHORT ch = SHORT1FROMMP(pqmsg->mp2), vk = SHORT2FROMMP(pqmsg->mp2);
  for (const ACCEL& a : table->second) {
    if (!Matches(a, kc, ch, vk)) continue;
    // The first match decides: a disabled command ends the search, and later entries for the same
    // key are not tried.
    if (CommandDisabled(hwndFrame, a.cmd)) return FALSE;
    pqmsg->hwnd = hwndFrame;
    pqmsg->msg = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (a.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
    pqmsg->mp1 = MPFROMSHORT(a.cmd);
    pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return TRUE;
  }
  return FALSE;
}

namespace pm::internal {

bool TranslateAccelerator(QObject* receiver, QKeyEvent* key) {
  auto* widget = qobject_cast<QWidget*>(receiver);
  // Asked once per key, where it first arrives: Qt hands a key the focus widget ignored on
  // to its parents, which must not try again.
  if (!widget || FrameTables().empty()) return false;
  QWidget* focus = widget->window()->focusWidget();
  // With no focus widget in the window, only the window itself may try the key.
  if (focus ? focus != widget : !widget->isWindow()) return false;
  switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_unknown: return false;
    default: break;
  }
  HWND hwnd = 0;
  // Plain Qt widgets may sit inside a window, so the nearest ancestor with a handle stands for
  // them.
  for (QWidget* w = widget; w && !hwnd; w = w->parentWidget()) hwnd = HandleOf(w);
  if (!hwnd) return false;
  QMSG qmsg{};
  qmsg.hwnd = hwnd;
  qmsg.msg = WM_CHAR;
  KeyMessage(*key, qmsg.mp1, qmsg.mp2);
  // With Ctrl or Alt a key types no character; PM's WM_CHAR still names the key's letter,
  // which the tables match.
  USHORT kc = SHORT1FROMMP(qmsg.mp1);
  // Ctrl+S has the control character 0x13 as its text, which KeyMessage leaves out; Key_S, 0x53,
  // then supplies 's', 0x73. The bound comes before isalnum because Qt's special keys lie far
  // outside its range.
  if ((kc & (KC_CTRL | KC_ALT)) && !(kc & KC_CHAR) && key->key() < 0x80 && std::isalnum(key->key())) {
    kc |= KC_CHAR;
    qmsg.mp1 = MPFROMSH2CH(kc, CHAR3FROMMP(qmsg.mp1), CHAR4FROMMP(qmsg.mp1));
    qmsg.mp2 = MPFROM2SHORT(std::tolower(key->key()), SHORT2FROMMP(qmsg.mp2));
  }
  // The procedure gets the address of the local qmsg and may rewrite it, which works because the
  // send returns before qmsg goes away. If it throws, the key counts as untranslated.
  const bool translated =
      FromWindowSystem([&] { return WinSendMsg(hwnd, WM_TRANSLATEACCEL, MPFROMP(&qmsg), nullptr) != nullptr; },
                       false);
  if (!translated) return false;
  // Posts what the procedure left in qmsg, whose window may now be the frame instead of hwnd.
  WinPostMsg(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2);
  key->accept();
  return true;
}

}  // namespace pm::internal
