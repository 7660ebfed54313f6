// Dialogs made from templates, run modally in a nested message loop. The dialog is a
// frame whose procedure is the dialog procedure; WinDefDlgProc hands what it does not
// handle on to the frame's own procedure.
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>

#include "controls/control_classes.h"
#include "dialogs/dialog_units.h"
#include "pm/controls.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/internal/bridge.h"
#include "pm/internal/window.h"
#include "pm/resources.h"

using pm::internal::ClassKey;
using pm::internal::Find;
using pm::internal::Window;

namespace pm::dialogs {
namespace {

// Holds what a dialog needs beyond its window. WinCreateDlg adds the entry, and it goes at
// WM_DESTROY or when StateOf finds the window gone.
struct DialogState {
  PFNWP frameProc = nullptr;
  DialogUnits units;
  std::vector<HWND> items;  // in template order
  // Set by WinDismissDlg and cleared by WinProcessDlg when it collects the result, so a dismissal
  // ends one run only.
  bool dismissed = false;
  ULONG result = DID_ERROR;
  bool focusChosen = false;  // WM_INITDLG set the focus itself
  POINTL centred{};          // where it was put at creation; moved since: left alone
};

// Adding an entry leaves pointers to the others valid, so a dialog opened from another does not
// disturb the outer one's state. Erasing an entry ends every pointer to it, which is why callers
// look the state up again after sending messages.
std::map<HWND, DialogState> g_dialogs;

// Returns null for a window that is not a dialog, and drops an entry whose window no longer
// exists, so a stale handle cannot reach old state.
DialogState* StateOf(HWND hwnd) {
  auto it = g_dialogs.find(hwnd);
  if (it == g_dialogs.end()) return nullptr;
  if (!Find(hwnd)) {
    g_dialogs.erase(it);
    return nullptr;
  }
  return &it->second;
}

bool IsClass(PCSZ cls, PCSZ code) { return cls && ClassKey(cls) == ClassKey(code); }

// Single-line fields and buttons get at least the height their widget needs,
// centred on the template's rectangle, so that text is never cut.
void FitHeight(HWND hwnd, PCSZ cls, ULONG style) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return;
  const bool field = IsClass(cls, WC_ENTRYFIELD) || IsClass(cls, WC_SPINBUTTON);
  const bool button = IsClass(cls, WC_BUTTON) && !(style & BS_BITMAP);
  // Word-wrapped text is left out because it may run over several lines, and one font height says
  // nothing about that.
  const bool text = IsClass(cls, WC_STATIC) && (style & SS_KINDMASK) == SS_TEXT && !(style & DT_WORDBREAK);
  if (!field && !button && !text) return;
  const LONG need = text ? w->widget->fontMetrics().height() : w->widget->sizeHint().height();
  if (w->cy >= need) return;
  // An odd difference puts the extra pixel on the origin side: growing from 20 to 25 moves y by (5
  // + 1) / 2 = 3 and leaves 2 for the other side.
  const LONG y = w->y - (need - w->cy + 1) / 2;
  WinSetWindowPos(hwnd, 0, w->x, y, w->cx, need, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
}

// Climbs the parents until the next one is the desktop. Gives 0 for the desktop itself and for a
// handle that Find does not know.
HWND TopLevelOf(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->parent && !pm::internal::IsDesktop(w->parent)) w = Find(w->parent);
  return w && !pm::internal::IsDesktop(w->hwnd) ? w->hwnd : 0;
}

// Centred over the owner's window, or over the desktop, and kept on the desktop.
void Centre(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !pm::internal::IsDesktop(w->parent)) return;
  Window& desk = pm::internal::Desktop();
  LONG ax = 0, ay = 0, acx = desk.cx, acy = desk.cy;
  // A hidden owner does not count, since centring over a window nobody sees would look arbitrary;
  // the desktop's area is used then.
  if (Window* o = Find(TopLevelOf(w->owner)); o && o->widget && o->widget->isVisible()) {
    ax = o->x, ay = o->y, acx = o->cx, acy = o->cy;
  }
  LONG x = ax + (acx - w->cx) / 2, y = ay + (acy - w->cy) / 2;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A dialog
  // 1000 wide on a desktop 800 wide gets the range 0 to 0 and so starts at x = 0.
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, desk.cx - w->cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, desk.cy - w->cy));
  WinSetWindowPos(hwnd, 0, x, y, 0, 0, SWP_MOVE);
}

// A push button of the dialog that has the focus wins over the default one; otherwise the first
// enabled default button is clicked. Each click is followed by a return because it may destroy the
// dialog, and st with it.
void PressDefault(HWND hwndDlg, const DialogState& st) {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (std::find(st.items.begin(), st.items.end(), focus) != st.items.end() &&
      pm::controls::IsPushButton(focus)) {
    WinSendMsg(focus, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    return;
  }
  for (HWND h : st.items) {
    if (pm::controls::IsPushButton(h) && (WinQueryWindowULong(h, QWL_STYLE) & BS_DEFAULT) &&
        WinIsWindowEnabled(h)) {
      WinSendMsg(h, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
      return;
    }
  }
  (void)hwndDlg;
}

// The desktop keeps the dialog above its owner's window.
void MarkAsDialogOf(HWND hwndDlg, HWND owner) {
  Window* d = Find(hwndDlg);
  if (!d || !d->widget || !d->widget->isWindow()) return;
  Window* o = Find(TopLevelOf(owner));
  if (!o || !o->widget) return;
  // Asking for winId makes Qt create the native window; until then windowHandle may be null and
  // there would be nothing to link.
  d->widget->winId();
  o->widget->winId();
  if (QWindow* handle = d->widget->windowHandle()) handle->setTransientParent(o->widget->windowHandle());
}

HWND FirstFocus(const DialogState& st) {
  for (HWND h : st.items)
    if (pm::controls::TakesFocus(h)) return h;
  return 0;
}

}  // namespace
}  // namespace pm::dialogs

namespace pm::controls {
// Tests the style bit, not whether the widget is on screen, so it also works for the items of a
// dialog that has not been shown yet.
bool TakesFocus(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->widget && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
         (w->widget->focusPolicy() & Qt::TabFocus);
}
}  // namespace pm::controls

using namespace pm::dialogs;

void PmAddDialogResource(HMODULE hmod, DLGTEMPLATE dlg) {
  // Read before the template is moved from in the call below.
  const ULONG id = dlg.id;
  PmAddResource(hmod, RT_DIALOG, id, std::make_shared<const DLGTEMPLATE>(std::move(dlg)));
}

// Builds the frame, then its items, then places it and sends WM_INITDLG, so the procedure finds
// all created items in place. Returns 0 without a template or frame, or when the dialog is
// destroyed along the way.
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PCDLGTEMPLATE t, PVOID pCreateParams) {
  if (!t) return 0;
  const std::string font = t->font.empty() ? DefaultDialogFont() : t->font;
  const DialogUnits u = UnitsOfFont(font);
  FRAMECDATA fcd{};
  fcd.cb = sizeof fcd;
  fcd.flCreateFlags = t->flCreateFlags ? t->flCreateFlags : (FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
  const HWND parent = hwndParent ? hwndParent : HWND_DESKTOP;
  // The visible style is held back here and applied after WM_INITDLG, so the procedure can fill
  // the items before anything shows.
  const HWND frame = WinCreateWindow(parent, WC_FRAME, t->title.c_str(),
                                     (t->flStyle & ~WS_VISIBLE) | FS_DLGBORDER, u.X(t->x), u.Y(t->y),
                                     u.X(t->cx), u.Y(t->cy), hwndOwner, HWND_TOP, t->id, &fcd, nullptr);
  if (!frame) return 0;
  DialogState& st = g_dialogs[frame];
  st.units = u;
  // The replaced procedure is kept because WinDefDlgProc passes on to it whatever it does not
  // handle.
  st.frameProc = WinSubclassWindow(frame, pfnDlgProc ? pfnDlgProc : WinDefDlgProc);
  WinSetPresParam(frame, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                  const_cast<char*>(font.c_str()));

  for (const DLGITEMTEMPLATE& item : t->items) {
    const HWND h =
        WinCreateWindow(frame, item.pszClass, item.text.c_str(), item.flStyle, u.X(item.x), u.Y(item.y),
                        u.X(item.cx), u.Y(item.cy), frame, HWND_BOTTOM, item.id, nullptr, nullptr);
    // An item that cannot be created is skipped and the dialog still comes up without it.
    if (!h) continue;
    FitHeight(h, item.pszClass, item.flStyle);
    if (DialogState* s = StateOf(frame)) s->items.push_back(h);
  }
  DialogState* s = StateOf(frame);
  if (!s) return 0;
  // A label's mnemonic moves the focus to the next control that takes it.
  for (std::size_t i = 0; i < s->items.size(); ++i) {
    for (std::size_t j = i + 1; j < s->items.size(); ++j) {
      // Items that take no focus are passed over, so two labels in a row before one field are both
      // paired with that field.
      if (!pm::controls::TakesFocus(s->items[j])) continue;
      if (Window* next = Find(s->items[j])) pm::controls::PairMnemonic(s->items[i], next->widget);
      break;
    }
  }
  MarkAsDialogOf(frame, hwndOwner);
  Centre(frame);
  // Recorded before WM_INITDLG, so that WinProcessDlg can tell a move made by the procedure from
  // the placing done here.
  if (Window* fw = Find(frame)) s->centred = POINTL{fw->x, fw->y};
  const HWND first = FirstFocus(*s);
  // A nonzero answer means the procedure set the focus itself; mp1 tells it which item would get
  // the focus otherwise.
  const bool chose = WinSendMsg(frame, WM_INITDLG, MPFROMHWND(first), MPFROMP(pCreateParams)) != nullptr;
  // The procedure may have destroyed the dialog, so s is not used again and the state is looked up
  // afresh.
  if (DialogState* again = StateOf(frame))
    again->focusChosen = chose;
  else
    return 0;
  if (t->flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  return frame;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
  auto* t = static_cast<const DLGTEMPLATE*>(PmFindResource(hmod, RT_DIALOG, idDlg));
  return WinCreateDlg(hwndParent, hwndOwner, pfnDlgProc, t, pCreateParams);
}

// Runs the dialog until it is dismissed or destroyed, or the program ends. Unless destroyed, the
// dialog is left hidden but alive, so the caller may read its items, run it again or destroy it.
ULONG WinProcessDlg(HWND hwndDlg) {
  DialogState* st = StateOf(hwndDlg);
  if (!st) return DID_ERROR;
  if (st->dismissed) {  // already in WM_INITDLG: never shown
    st->dismissed = false;
    return st->result;
  }
  const bool chose = st->focusChosen;
  const HWND first = FirstFocus(*st);
  Window* dlg = Find(hwndDlg);
  const HWND ownerTop = TopLevelOf(dlg->owner);
  // Remembers whether this call did the disabling. An owner already disabled by an outer dialog
  // must stay so when this one ends.
  const bool disable = ownerTop && ownerTop != hwndDlg && WinIsWindowEnabled(ownerTop);
  if (disable) WinEnableWindow(ownerTop, FALSE);
  // Modal for the desktop too: it is marked so, and a click on the owner brings it up.
  Qt::WindowModality modality = Qt::NonModal;
  if (dlg->widget && dlg->widget->isWindow()) {
    modality = dlg->widget->windowModality();
    // Qt ignores a change of modality on a visible window, so it is hidden first and shown again
    // below.
    if (dlg->widget->isVisible()) dlg->widget->hide();
    dlg->widget->setWindowModality(ownerTop && ownerTop != hwndDlg ? Qt::WindowModal : Qt::ApplicationModal);
  }

  // The owner may have shown itself since the dialog was made; a dialog its procedure
  // placed stays where it was put.
  if (dlg->x == st->centred.x && dlg->y == st->centred.y) Centre(hwndDlg);
  WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  const bool focusInside = focus && (focus == hwndDlg || WinIsChild(focus, hwndDlg));
  // The procedure's choice stands only if the focus really is inside the dialog after activation;
  // otherwise the first item that takes it gets the focus.
  if (first && (!chose || !focusInside)) WinSetFocus(HWND_DESKTOP, first);
  if (Window* again = Find(hwndDlg); again && again->widget) pm::internal::RunModalHook(again->widget);

  const HAB hab = WinQueryAnchorBlock(hwndDlg);
  // Stays the answer when the dialog is destroyed during the loop or WM_QUIT ends it.
  ULONG result = DID_ERROR;
  for (;;) {
    // Fetched anew on each turn because the message just dispatched may have destroyed the dialog.
    // The flag is tested before waiting, so a dismissal while the dialog was being shown ends the
    // loop at once.
    st = StateOf(hwndDlg);
    if (!st) break;
    if (st->dismissed) {
      result = st->result;
      st->dismissed = false;  // the dialog may be run again
      break;
    }
    QMSG q{};
    if (!WinGetMsg(hab, &q, 0, 0, 0)) {
      // The program is ending: the outer loop sees WM_QUIT too.
      WinPostMsg(q.hwnd, WM_QUIT, q.mp1, q.mp2);
      break;
    }
    WinDispatchMsg(hab, &q);
  }
  // The owner may have been destroyed while the loop ran, so its handle is checked before use.
  if (disable && Find(ownerTop)) {
    WinEnableWindow(ownerTop, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, ownerTop);
  }
  if (Find(hwndDlg)) {
    WinShowWindow(hwndDlg, FALSE);
    if (Window* again = Find(hwndDlg); again && again->widget) again->widget->setWindowModality(modality);
  }
  return result;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
  const HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!dlg) return DID_ERROR;
  const ULONG result = WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return result;
}

// Only records the result and hides the window; the loop in WinProcessDlg picks the result up and
// the window lives on. A second call before that replaces the first result.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  DialogState* st = StateOf(hwndDlg);
  if (!st) return FALSE;
  st->result = usResult;
  st->dismissed = true;
  WinShowWindow(hwndDlg, FALSE);
  // Wakes the modal loop should it be waiting for input.
  WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
  return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  DialogState* st = StateOf(hwndDlg);
  if (!st) return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
  switch (msg) {
    // FALSE says the focus was not set, so WinProcessDlg gives it to the first item that takes it.
    case WM_INITDLG: return MRFROMLONG(FALSE);
    // Any command that gets here closes the dialog with its id as the result. A procedure that
    // wants to stay open must handle WM_COMMAND without passing it on.
    case WM_COMMAND: WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1)); return nullptr;
    case WM_CLOSE:
      // Posted as a cancel command instead of dismissing here, so the dialog's own procedure gets
      // to see it first, as with Esc and the system menu's close.
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_SYSCOMMAND:
      if (SHORT1FROMMP(mp1) == SC_CLOSE) {
        WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
      }
      break;
    case WM_CHAR: {
      const USHORT flags = SHORT1FROMMP(mp1);
      if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) break;
      const USHORT vk = SHORT2FROMMP(mp2);
      if (vk == VK_ENTER || vk == VK_NEWLINE) {
        PressDefault(hwndDlg, *st);
        // Enter counts as handled even if no button was found to press.
        return MRFROMLONG(TRUE);
      }
      if (vk == VK_ESC) {
        WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return MRFROMLONG(TRUE);
      }
      break;
    }
    case WM_DESTROY: {
      // Copied out first, since erasing the entry leaves st dangling while the frame still has to
      // see WM_DESTROY.
      const PFNWP frameProc = st->frameProc;
      g_dialogs.erase(hwndDlg);
      return frameProc ? frameProc(hwndDlg, msg, mp1, mp2) : WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    }
    default: break;
  }
  return st->frameProc ? st->frameProc(hwndDlg, msg, mp1, mp2) : WinDefWindowProc(hwndDlg, msg, mp1, mp2);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  const HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    // Leaves an empty string, so a caller that ignores the return value does not read old buffer
    // contents.
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  return static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}

ULONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem) {
  const HWND item = WinWindowFromID(hwndDlg, idItem);
  // An unknown item and an empty text both give 0.
  return item ? static_cast<ULONG>(WinQueryWindowTextLength(item)) : 0;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  const HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSetWindowText(item, pszText) : FALSE;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND item = WinWindowFromID(hwndDlg, idItem);
  // A null reply may come from the item itself or mean that there is no such item.
  return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

// Converts the points in place, to pixels when fCalcWindowCoords is set and to dialog units
// otherwise, with the units fixed at creation. Both ways round: with cxChar 7, 10 units give (70 +
// 2) / 4 = 18 pixels, and 18 pixels give (72 + 3) / 7 = 10 units.
BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  DialogState* st = StateOf(hwndDlg);
  if (!st || !prgwptl) return FALSE;
  for (ULONG i = 0; i < cwpt; ++i) {
    POINTL& p = prgwptl[i];
    if (fCalcWindowCoords)
      p = POINTL{st->units.X(p.x), st->units.Y(p.y)};
    else
      p = POINTL{st->units.UnitsX(p.x), st->units.UnitsY(p.y)};
  }
  return TRUE;
}
