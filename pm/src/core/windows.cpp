// The handle table, classes, creating and destroying windows, window words and relations.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include "pm/frame.h"
#include "pm/internal/bridge.h"
#include "pm/internal/window.h"
#include "state.h"

namespace pm::internal {
namespace {

// Owns each Window apart from the desktop's, which lives in g_desktop. Because the map holds
// unique_ptr, a Window stays at one address while the table grows, and a pointer from Find goes
// stale only when that window is destroyed.
std::unordered_map<HWND, std::unique_ptr<Window>> g_windows;
std::unordered_map<const QWidget*, HWND> g_byWidget;
std::map<std::string, std::unique_ptr<WindowClass>> g_classes;
Window g_desktop;
// Counts up and is not wound back when windows go, so the handle of a destroyed window finds
// nothing instead of a newer window.
HWND g_nextHandle = 0x10000;

}  // namespace

HWND NewHandle() { return g_nextHandle++; }

bool IsDesktop(HWND hwnd) { return hwnd == HWND_DESKTOP; }
Window& Desktop() { return g_desktop; }

// Needs the Qt application to exist, since the size comes from its primary screen. Assigning a
// fresh Window also empties the desktop's list of children.
void InitDesktop() {
  g_desktop = Window{};
  g_desktop.hwnd = HWND_DESKTOP;
  g_desktop.style = WS_VISIBLE;
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  g_desktop.cx = screen.width();
  g_desktop.cy = screen.height();
}

Window* Find(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) return &g_desktop;
  auto it = g_windows.find(hwnd);
  return it == g_windows.end() ? nullptr : it->second.get();
}

HWND HandleOf(const QWidget* widget) {
  auto it = g_byWidget.find(widget);
  return it == g_byWidget.end() ? 0 : it->second;
}

// A class may be given as a number in the pointer itself: 0xffff0003 becomes "#3". The range has
// to be tested first, because such a value must not be read as a string. Null gives the empty key.
std::string ClassKey(PCSZ pszClass) {
  auto code = reinterpret_cast<std::uintptr_t>(pszClass);
  if ((code & ~std::uintptr_t{0xffff}) == 0xffff0000u) return "#" + std::to_string(code & 0xffff);
  return pszClass ? std::string(pszClass) : std::string();
}

WindowClass* RegisterClass(WindowClass cls) {
  auto& slot = g_classes[cls.name];
  // The slot was looked up by cls.name before this move empties it. A name registered again gets
  // the new record in place of the old one.
  slot = std::make_unique<WindowClass>(std::move(cls));
  return slot.get();
}

WindowClass* FindClass(PCSZ pszClass) {
  auto it = g_classes.find(ClassKey(pszClass));
  return it == g_classes.end() ? nullptr : it->second.get();
}

void ResetClasses() { g_classes.clear(); }

void ChildRemoved(Window& parent, HWND child) { std::erase(parent.children, child); }

static void ForgetWidget(Window& w) {
  if (!w.widget) return;
  // Both links are cut before the widget is hidden, so events that hide() sets off no longer lead
  // from the widget to this handle.
  g_byWidget.erase(w.widget);
  QWidget* widget = w.widget;
  w.widget = nullptr;
  widget->hide();
  // A window may be destroyed from inside one of its own widget's events: let Qt finish.
  widget->setParent(nullptr);
  widget->deleteLater();
}

void DestroyAllWindows() {
  // A copy, since each destroyed window takes itself out of the desktop's list. The second pass
  // catches windows that do not hang below the desktop, such as those made with HWND_OBJECT;
  // handles already gone by then simply fail.
  std::vector<HWND> tops = g_desktop.children;
  for (HWND h : tops) WinDestroyWindow(h);
  std::vector<HWND> rest;
  for (auto& [h, w] : g_windows) rest.push_back(h);
  for (HWND h : rest) WinDestroyWindow(h);
  g_desktop.children.clear();
}

void ResetState() {
  ResetTimers();
  ResetImages();
  // Windows point into the class table through cls, so this must come after the last of them is
  // destroyed.
  ResetClasses();
}

LONG ParentHeight(const Window& w) {
  const Window* p = Find(w.parent);
  return p ? p->cy : g_desktop.cy;
}

}  // namespace pm::internal

using namespace pm::internal;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  if (!pszClassName || !pfnWndProc || !Initialized()) return FALSE;
  WindowClass cls;
  cls.name = ClassKey(pszClassName);
  cls.proc = pfnWndProc;
  cls.style = flStyle;
  cls.cbWindowData = cbWindowData;
  RegisterClass(std::move(cls));
  return TRUE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
  Window* w = Find(hwnd);
  if (!w || !w->cls || cchMax <= 0 || !pch) return 0;
  // One byte is kept for the terminator, which the result does not count: "#3" with cchMax 2 gives
  // "#" and returns 1.
  LONG n = std::min<LONG>(cchMax - 1, static_cast<LONG>(w->cls->name.size()));
  std::memcpy(pch, w->cls->name.data(), n);
  pch[n] = 0;
  return n;
}

// Builds the record, enters it in the tables, gives it a widget and a place among its siblings,
// and only then sends WM_CREATE, so the window procedure can already use the handle. Geometry,
// stacking and visibility follow once the procedure has accepted the window.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams) {
  if (!Initialized()) return 0;
  Window* parent = hwndParent == HWND_OBJECT ? nullptr : Find(hwndParent);
  if (!parent && hwndParent != HWND_OBJECT) return 0;
  WindowClass* cls = FindClass(pszClass);
  if (!cls) return 0;

  auto owned = std::make_unique<Window>();
  Window& w = *owned;
  w.hwnd = NewHandle();
  w.cls = cls;
  w.proc = cls->proc;
  // Visibility is held back until WinShowWindow at the end, so WM_CREATE runs on a hidden window.
  // The CREATESTRUCT still carries the style as the caller gave it.
  w.style = flStyle & ~WS_VISIBLE;
  w.id = static_cast<USHORT>(id);
  w.parent = parent ? parent->hwnd : 0;
  w.owner = (hwndOwner && Find(hwndOwner)) ? hwndOwner : 0;
  w.x = x;
  w.y = y;
  w.cx = cx;
  w.cy = cy;
  w.text = pszName ? pszName : "";
  // Rounded up to whole 4-byte words: 6 bytes give 2 slots. Each slot is a uintptr_t, so a pointer
  // fits even where it is wider than 4 bytes.
  w.words.assign((cls->cbWindowData + 3) / 4, 0);
  w.isFrame = ClassKey(pszClass) == ClassKey(WC_FRAME);

  CREATESTRUCT cs{};
  cs.pPresParams = pPresParams;
  cs.pCtlData = pCtlData;
  cs.id = id;
  cs.hwndInsertBehind = hwndInsertBehind;
  cs.hwndOwner = w.owner;
  cs.cy = cy;
  cs.cx = cx;
  cs.y = y;
  cs.x = x;
  cs.flStyle = flStyle;
  cs.pszText = pszName;
  cs.pszClass = pszClass;
  cs.hwndParent = w.parent;

  HWND hwnd = w.hwnd;
  // Moving the unique_ptr leaves the Window where it is, so the reference w stays good for the
  // factory call below.
  g_windows.emplace(hwnd, std::move(owned));
  if (cls->factory) {
    w.control = cls->factory(w, cs);
    w.widget = w.control ? w.control->Widget() : nullptr;
    if (w.widget && cls->translateInput) TranslateInput(hwnd, w.widget);
  }
  if (!w.widget) w.widget = new WindowWidget(hwnd);
  g_byWidget[w.widget] = hwnd;
  w.widget->hide();
  if (parent) {
    if (IsDesktop(parent->hwnd)) {
      MakeTopLevel(w);
    } else if (parent->widget) {
      w.widget->setParent(parent->widget);
    }
    // The list runs from topmost to bottommost. With children A, B, inserting behind A gives A,
    // new, B; HWND_TOP, 0 or a handle that is no sibling puts the window in front.
    auto& sib = parent->children;
    auto pos = sib.begin();
    if (hwndInsertBehind == HWND_BOTTOM) {
      pos = sib.end();
    } else if (hwndInsertBehind != HWND_TOP && hwndInsertBehind) {
      auto it = std::find(sib.begin(), sib.end(), hwndInsertBehind);
      pos = it == sib.end() ? sib.begin() : it + 1;
    }
    sib.insert(pos, hwnd);
  }
  if (flStyle & WS_DISABLED) w.widget->setEnabled(false);

  // A nonzero answer to WM_CREATE refuses the window, which is then taken down the normal way.
  if (WinSendMsg(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  // The procedure may have destroyed its own window while handling WM_CREATE, so w must not be
  // used from here on.
  Window* again = Find(hwnd);
  if (!again) return 0;
  ApplyPresParams(*again);
  SyncGeometry(*again);
  // The stacking of Qt siblings follows the record.
  if (parent && !IsDesktop(parent->hwnd)) {
    auto& sib = parent->children;
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.begin()) {
      again->widget->raise();
    } else if (Window* above = Find(*(it - 1)); above && above->widget) {
      again->widget->stackUnder(above->widget);
    }
  }
  if (flStyle & WS_VISIBLE) WinShowWindow(hwnd, TRUE);
  return hwnd;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return Find(hwnd) != nullptr && hwnd != HWND_DESKTOP ? TRUE : FALSE; }

BOOL WinDestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd) || w->destroying) return FALSE;
  // Set before WM_DESTROY goes out, so a handler that destroys the same window again gets FALSE
  // instead of recursing.
  w->destroying = true;
  WinSendMsg(hwnd, WM_DESTROY, nullptr, nullptr);
  // Looked up again after each step that runs window procedures, as they may have changed the
  // table.
  w = Find(hwnd);
  if (!w) return TRUE;
  // Children first, topmost first, then the windows this one owns.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) WinDestroyWindow(c);
  // Collected first and destroyed afterwards: destroying erases from g_windows, which must not
  // happen while the loop walks it.
  std::vector<HWND> owned;
  for (auto& [h, other] : g_windows)
    if (other->owner == hwnd && !other->destroying) owned.push_back(h);
  for (HWND o : owned) WinDestroyWindow(o);
  w = Find(hwnd);
  if (!w) return TRUE;
  if (Window* p = Find(w->parent)) ChildRemoved(*p, hwnd);
  StopTimersOf(hwnd);
  DropQueuedFor(hwnd);
  // Windows already being destroyed were passed over above and may still name this one as owner.
  for (auto& [h, other] : g_windows)
    if (other->owner == hwnd) other->owner = 0;
  ForgetWidget(*w);
  // Taken out of the table before the control goes: while the control is torn down the handle no
  // longer resolves, yet the node keeps the Window itself alive until the function returns.
  auto node = g_windows.extract(hwnd);
  node.mapped()->control.reset();
  return TRUE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd) || !pfnwp) return nullptr;
  PFNWP old = w->proc;
  w->proc = pfnwp;
  return old;
}

// Window words.
static std::uintptr_t* Slot(Window* w, LONG index) {
  // The index counts bytes and each slot stands for four of them, so 4 and 6 both land in slot 1.
  // Negative indexes and those past the class's window data have no slot.
  if (!w || index < 0) return nullptr;
  std::size_t slot = static_cast<std::size_t>(index) / 4;
  if (slot >= w->words.size()) return nullptr;
  return &w->words[slot];
}

static void StyleChanged(Window& w, ULONG old) {
  if (!w.widget) return;
  // The XOR leaves the bits that changed, so Qt is told only when WS_DISABLED really flips. A
  // changed WS_VISIBLE bit does not show or hide the widget here.
  if ((old ^ w.style) & WS_DISABLED) w.widget->setEnabled(!(w.style & WS_DISABLED));
  if (w.control) w.control->StateChanged(w);
  w.widget->update();
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  Window* w = Find(hwnd);
  if (w && index == QWL_STYLE) {
    ULONG old = w->style;
    w->style = ul;
    StyleChanged(*w, old);
    return TRUE;
  }
  std::uintptr_t* s = Slot(w, index);
  if (!s) return FALSE;
  *s = ul;
  return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  Window* w = Find(hwnd);
  if (w && index == QWL_STYLE) return w->style;
  if (w && index == QWS_ID) return w->id;
  std::uintptr_t* s = Slot(w, index);
  return s ? static_cast<ULONG>(*s) : 0;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  Window* w = Find(hwnd);
  if (w && index == QWS_ID) {
    w->id = us;
    return TRUE;
  }
  std::uintptr_t* s = Slot(w, index);
  if (!s) return FALSE;
  // Picks the half of the slot: index 6 is the upper half of slot 1. Storing 0x1234 there over
  // 0x0000abcd gives 0x1234abcd, the lower half untouched.
  int shift = (index % 4) >= 2 ? 16 : 0;
  *s = (*s & ~(std::uintptr_t{0xffff} << shift)) | (std::uintptr_t{us} << shift);
  return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  Window* w = Find(hwnd);
  if (w && index == QWS_ID) return w->id;
  std::uintptr_t* s = Slot(w, index);
  if (!s) return 0;
  int shift = (index % 4) >= 2 ? 16 : 0;
  return static_cast<USHORT>(*s >> shift);
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  Window* w = Find(hwnd);
  if (w && index == QWP_PFNWP) {
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  std::uintptr_t* s = Slot(w, index);
  if (!s) return FALSE;
  *s = reinterpret_cast<std::uintptr_t>(p);
  return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  Window* w = Find(hwnd);
  if (w && index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
  std::uintptr_t* s = Slot(w, index);
  return s ? reinterpret_cast<PVOID>(*s) : nullptr;
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  ULONG old = WinQueryWindowULong(hwnd, index);
  // Only bits in the mask change: old 1100, mask 0110 and data 0010 give 1010. Going through
  // WinSetWindowULong lets a style change reach the widget too.
  return WinSetWindowULong(hwnd, index, (old & ~flMask) | (flData & flMask));
}

// Relations.
HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Steps through the parent's list, where +1 is the next window further down; past either end the
  // result is 0.
  auto sibling = [&](int step) -> HWND {
    Window* p = Find(w->parent);
    if (!p) return 0;
    auto it = std::find(p->children.begin(), p->children.end(), hwnd);
    if (it == p->children.end()) return 0;
    long i = (it - p->children.begin()) + step;
    if (i < 0 || i >= static_cast<long>(p->children.size())) return 0;
    return p->children[i];
  };
  switch (cmd) {
    case QW_NEXT: return sibling(1);
    case QW_PREV: return sibling(-1);
    case QW_TOP: return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM: return w->children.empty() ? 0 : w->children.back();
    case QW_OWNER: return w->owner;
    case QW_PARENT: return w->parent;
    case QW_FRAMEOWNER: {
      Window* p = Find(w->parent);
      return (p && p->isFrame) ? p->hwnd : w->owner;
    }
    case QW_NEXTTOP: return sibling(1);
    case QW_PREVTOP: return sibling(-1);
  }
  return 0;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd)) return FALSE;
  if (hwndNewOwner && !Find(hwndNewOwner)) return FALSE;
  w->owner = IsDesktop(hwndNewOwner) ? 0 : hwndNewOwner;
  // Only a top-level window already on screen needs restacking at once.
  if (w->widget && w->widget->isWindow() && w->widget->isVisible()) KeepAboveOwner(*w);
  return TRUE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL) {
  Window* w = Find(hwnd);
  Window* np = Find(hwndNewParent);
  if (!w || !np || IsDesktop(hwnd) || hwnd == hwndNewParent) return FALSE;
  for (Window* a = np; a; a = Find(a->parent))
    if (a->hwnd == hwnd) return FALSE;  // no window becomes its own descendant
  if (w->parent == hwndNewParent) return TRUE;
  if (Window* op = Find(w->parent)) ChildRemoved(*op, hwnd);
  w->parent = hwndNewParent;
  np->children.insert(np->children.begin(), hwnd);
  // Taken from the style, because QWidget::setParent hides the widget; that is also why show() is
  // called again below.
  bool visible = w->style & WS_VISIBLE;
  if (IsDesktop(hwndNewParent)) {
    MakeTopLevel(*w);
  } else {
    // A top-level window's native window goes with it (a floating toolbar docked again):
    // kept, it would turn every sibling into a native window of its own, stacked and
    // painted apart from the layer's order.
    w->widget->setAttribute(Qt::WA_NativeWindow, false);
    w->widget->setParent(np->widget);
    w->widget->raise();
  }
  SyncGeometry(*w);
  if (visible) {
    if (IsDesktop(hwndNewParent)) KeepAboveOwner(*w);
    w->widget->show();
  }
  return TRUE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  Window* p = Find(hwndParent);
  if (!p) return 0;
  // Looks at direct children only, topmost first, so the topmost wins when several share an id.
  for (HWND c : p->children)
    if (Window* w = Find(c); w && w->id == id) return c;
  return 0;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
  // Climbs the parent chain, so descendants at any depth count, but a window is not its own child.
  for (Window* w = Find(hwnd); w; w = Find(w->parent))
    if (w->parent == hwndParent) return TRUE;
  return FALSE;
}

HWND WinQueryDesktopWindow(HAB, ULONG) { return HWND_DESKTOP; }

// Text.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd)) return FALSE;
  w->text = pszText ? pszText : "";
  if (w->control) {
    w->control->TextChanged(*w);
  } else if (w->widget) {
    if (w->widget->isWindow()) w->widget->setWindowTitle(ToQtTitle(w->text));
    w->widget->update();
  }
  return TRUE;
}

static std::string CurrentText(Window& w) {
  std::string live;
  // A control may hold newer text than the record; w.text is used only when the control gives
  // none.
  if (w.control && w.control->QueryText(w, live)) return live;
  return w.text;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  Window* w = Find(hwnd);
  if (!w || !pchBuffer || cchBufferMax <= 0) return 0;
  // A negative result means the control does not copy the text itself, and the general way below
  // takes over. There "hello" into a buffer of 4 gives "hel" and returns 3.
  if (w->control)
    if (const LONG n = w->control->CopyTextOut(cchBufferMax, pchBuffer); n >= 0) return n;
  std::string text = CurrentText(*w);
  LONG n = std::min<LONG>(cchBufferMax - 1, static_cast<LONG>(text.size()));
  std::memcpy(pchBuffer, text.data(), n);
  pchBuffer[n] = 0;
  return n;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // The length leaves out the terminator, so a buffer for WinQueryWindowText needs one byte more.
  if (w->control)
    if (const LONG n = w->control->TextLength(); n >= 0) return n;
  return static_cast<LONG>(CurrentText(*w).size());
}
