// Qt widgets behind windows, and Qt input turned into PM messages.
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <algorithm>
#include <cstdint>
#include "pm/internal/bridge.h"
#include "pm/internal/qt_wipe.h"
#include "pm/internal/text_bytes.h"
#include "pm/internal/lastresort.h"
#include "pm/win.h"
#include "state.h"

namespace pm::internal {
namespace {

struct Delivery {
  HWND hwnd;
  ULONG msg;
  bool native;
};
std::vector<Delivery> g_deliveries;
std::vector<EventTranslator> g_translators;
QPointF g_lastGlobal(0, 0);
QWidget* g_mouseWidget = nullptr;

// Windows that catch the mouse beside their box (PmSetMouseMargin).
struct MouseMargin {
  HWND hwnd;
  LONG cx, cy;
};
std::vector<MouseMargin> g_margins;
HWND g_marginCapture = 0;      // took a press beside its box: has the mouse until released
bool g_marginPointer = false;  // the pointer shows that window's over its neighbours

void ShowMarginPointer(const QCursor& cursor) {
  if (g_marginPointer)
    QApplication::changeOverrideCursor(cursor);
  else
    QApplication::setOverrideCursor(cursor);
  g_marginPointer = true;
}

void EndMarginPointer() {
  if (!g_marginPointer) return;
  g_marginPointer = false;
  QApplication::restoreOverrideCursor();
}

// The window whose margin, not its box, holds the point, among the neighbours of the
// widget the event went to; the nearest where margins overlap.
Window* MarginWindowAt(QWidget* receiver, QPoint global) {
  std::erase_if(g_margins, [](const MouseMargin& m) { return !Find(m.hwnd); });
  Window* found = nullptr;
  int nearest = 0;
  for (const MouseMargin& m : g_margins) {
    Window* w = Find(m.hwnd);
    QWidget* own = w->widget;
    if (!own || !own->isVisible() || own->width() <= 0 || own->height() <= 0) continue;
    QWidget* parent = own->parentWidget();
    if (!parent || (receiver != parent && !parent->isAncestorOf(receiver))) continue;
    if (receiver == own || own->isAncestorOf(receiver)) continue;
    const QPoint at = own->mapFromGlobal(global);
    const QRect box = own->rect();
    if (box.contains(at) || !box.adjusted(-m.cx, -m.cy, m.cx, m.cy).contains(at)) continue;
    const int distance =
        std::max({box.left() - at.x(), at.x() - box.right(), box.top() - at.y(), at.y() - box.bottom()});
    if (!found || distance < nearest) {
      found = w;
      nearest = distance;
    }
  }
  return found;
}

// Mouse input beside a window with a margin goes to that window, as if it lay on it.
bool CatchInMargin(QObject* o, QEvent* e) {
  auto* receiver = qobject_cast<QWidget*>(o);
  if (!receiver || (g_margins.empty() && !g_marginCapture)) return false;
  if (e->type() == QEvent::Leave) {
    if (receiver->isWindow()) EndMarginPointer();
    return false;
  }
  if (e->type() == QEvent::ContextMenu) {
    // The menu a right press asks for belongs to whoever took the press.
    auto* ce = static_cast<QContextMenuEvent*>(e);
    if (ce->reason() != QContextMenuEvent::Mouse) return false;
    Window* w = g_marginCapture ? Find(g_marginCapture) : MarginWindowAt(receiver, ce->globalPos());
    if (!w || !w->widget) return false;
    QContextMenuEvent copy(ce->reason(), w->widget->mapFromGlobal(ce->globalPos()), ce->globalPos(),
                           ce->modifiers());
    DeliverInput(w->hwnd, w->widget, &copy);
    e->accept();
    return true;
  }
  auto* me = static_cast<QMouseEvent*>(e);
  Window* w = nullptr;
  if (g_marginCapture) {
    w = Find(g_marginCapture);
    // The release may have gone to a modal loop the press opened (the bar's tracking).
    if (!w || (e->type() == QEvent::MouseMove && me->buttons() == Qt::NoButton)) {
      g_marginCapture = 0;
      w = nullptr;
    }
  }
  if (!w) {
    // A drag that began elsewhere keeps its mouse.
    if (e->type() == QEvent::MouseButtonRelease || me->buttons() != me->button()) return false;
    w = MarginWindowAt(receiver, me->globalPosition().toPoint());
    if (!w || !w->widget) {
      if (e->type() == QEvent::MouseMove) EndMarginPointer();
      return false;
    }
  }
  const HWND hwnd = w->hwnd;
  QPointer<QWidget> own = w->widget;
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
    g_marginCapture = hwnd;
  if (e->type() == QEvent::MouseButtonRelease && me->buttons() == Qt::NoButton) g_marginCapture = 0;
  QMouseEvent copy(me->type(), own->mapFromGlobal(me->globalPosition()), me->scenePosition(),
                   me->globalPosition(), me->button(), me->buttons(), me->modifiers());
  DeliverInput(hwnd, own, &copy);
  if (own && Find(hwnd)) ShowMarginPointer(own->cursor());
  e->accept();
  return true;
}

class InputFilter : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        g_lastGlobal = static_cast<QMouseEvent*>(e)->globalPosition();
        if (CatchInMargin(o, e)) return true;
        break;
      case QEvent::ContextMenu:
      case QEvent::Leave:
        if (CatchInMargin(o, e)) return true;
        break;
      case QEvent::KeyPress:
        if (TranslateAccelerator(o, static_cast<QKeyEvent*>(e))) return true;
        break;
      default: break;
    }
    return QObject::eventFilter(o, e);
  }
};

// A key with Alt or Meta that makes a character, not one AltGr makes.
bool IsChordWithText(const QKeyEvent& e) {
  if (!(e.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) || TypesItsText(e)) return false;
  const QList<uint> typed = e.text().toUcs4();
  return !typed.isEmpty() && QChar::isPrint(static_cast<char32_t>(typed.front()));
}

// The window whose procedure hears a widget's input, on the widgets TranslateInput took.
constexpr const char* kTranslatedFor = "pmTranslatedFor";

// Input of a control's widget goes through the window's procedure first.
class ControlFilter : public QObject {
 public:
  explicit ControlFilter(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* widget = qobject_cast<QWidget*>(o);
    if (!widget || !Find(hwnd_) || CameFromTranslatedChild(widget, e)) return false;
    if (DeliverInput(hwnd_, widget, e)) return true;
    // An Alt or Meta chord the procedures left alone goes on to the owner, kept from the
    // widget: Qt's text fields would type its letter. Ctrl chords stay the widget's for its
    // editing commands; it types none of them.
    if (e->type() == QEvent::KeyPress && IsChordWithText(*static_cast<QKeyEvent*>(e))) {
      e->ignore();
      return true;
    }
    return false;
  }

 private:
  // Qt hands a mouse event the inner widget (an edit's viewport) left alone on to its
  // parent; the window's procedure heard it at the inner widget already.
  bool CameFromTranslatedChild(QWidget* widget, QEvent* e) const {
    QPoint at;
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: at = static_cast<QMouseEvent*>(e)->position().toPoint(); break;
      case QEvent::ContextMenu: {
        // One from the keyboard goes to the focus widget, wherever the pointer is.
        auto* ce = static_cast<QContextMenuEvent*>(e);
        if (ce->reason() != QContextMenuEvent::Mouse) return false;
        at = ce->pos();
        break;
      }
      default: return false;
    }
    for (QWidget* c = widget->childAt(at); c && c != widget; c = c->parentWidget())
      if (c->property(kTranslatedFor).toULongLong() == hwnd_) return true;
    return false;
  }

 private:
  HWND hwnd_;
};

ULONG KeyFlags(Qt::KeyboardModifiers m) {
  ULONG f = 0;
  if (m & Qt::ShiftModifier) f |= KC_SHIFT;
  if (m & Qt::ControlModifier) f |= KC_CTRL;
  if (m & Qt::AltModifier) f |= KC_ALT;
  return f;
}

USHORT VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Backspace: return VK_BACKSPACE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backtab: return VK_BACKTAB;
    case Qt::Key_Return: return VK_NEWLINE;
    case Qt::Key_Enter: return VK_ENTER;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CTRL;
    case Qt::Key_Alt: return VK_ALT;
    case Qt::Key_AltGr: return VK_ALTGRAF;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPSLOCK;
    case Qt::Key_Escape: return VK_ESC;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PAGEUP;
    case Qt::Key_PageDown: return VK_PAGEDOWN;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_PRINTSCRN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_ScrollLock: return VK_SCRLLOCK;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_SysReq: return VK_SYSRQ;
    case Qt::Key_Menu: return VK_MENU;
    default: break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<USHORT>(VK_F1 + (key - Qt::Key_F1));
  return 0;
}

// A character a program can take as typed text: not a control character.
bool Printable(uint code) { return code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0); }

MRESULT DeliverTracked(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool& native) {
  g_deliveries.push_back({hwnd, msg, false});
  std::size_t mine = g_deliveries.size() - 1;
  struct Pop {
    std::size_t mine;
    ~Pop() { g_deliveries.resize(mine); }
  } pop{mine};
  MRESULT r = Deliver(hwnd, msg, mp1, mp2, true);
  native = g_deliveries[mine].native;
  return r;
}

ULONG MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  int base;
  switch (button) {
    case Qt::LeftButton: base = WM_BUTTON1DOWN; break;
    case Qt::RightButton: base = WM_BUTTON2DOWN; break;
    case Qt::MiddleButton: base = WM_BUTTON3DOWN; break;
    default: return 0;
  }
  switch (type) {
    case QEvent::MouseButtonPress: return base;
    case QEvent::MouseButtonRelease: return base + 1;
    case QEvent::MouseButtonDblClick: return base + 2;
    default: return 0;
  }
}

}  // namespace

QString ToQt(const std::string& bytes) { return TextFromBytes(bytes); }
QString ToQt(PCSZ text) { return text ? TextFromBytes(text) : QString(); }
QString ToQtTitle(const std::string& bytes) {
  // Qt shows a doubled placeholder as one and drops a single one.
  return ToQt(bytes).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
std::string FromQt(const QString& text) {
  QByteArray bytes = text.toUtf8();
  std::string result(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  WipeUnshared(bytes);
  return result;
}

bool TypesItsText(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (mods & Qt::GroupSwitchModifier) return true;
  return mods == Qt::NoModifier || mods == (Qt::ControlModifier | Qt::AltModifier);
}

void KeyMessage(const QKeyEvent& key, MPARAM& mp1, MPARAM& mp2) {
  ULONG flags = KeyFlags(key.modifiers());
  USHORT vk = VirtualKey(key.key());
  if (vk) flags |= KC_VIRTUALKEY;
  // The character's UTF-8 bytes, the first lowest (UTF8FROMMP reads them back).
  std::uint32_t utf8 = 0;
  if (const QList<uint> typed = key.text().toUcs4(); typed.size() == 1 && Printable(typed[0])) {
    const QByteArray bytes = QString::fromUcs4(reinterpret_cast<const char32_t*>(typed.data()), 1).toUtf8();
    for (qsizetype i = bytes.size(); i-- > 0;) utf8 = utf8 << 8 | static_cast<unsigned char>(bytes[i]);
    flags |= KC_CHAR;
  } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    utf8 = '\r';
    flags |= KC_CHAR;
  }
  if (key.type() == QEvent::KeyRelease) flags |= KC_KEYUP;
  if (key.isAutoRepeat()) flags |= KC_PREVDOWN;
  UCHAR scan = static_cast<UCHAR>(key.nativeScanCode());
  if (scan) flags |= KC_SCANCODE;
  static_assert(sizeof(MPARAM) >= 8, "the third and fourth byte of a character need bits 32 to 47");
  mp1 = MPFROMSH2CH(flags, 1, scan);
  mp2 = reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(utf8 & 0xFFFF) |
                                 static_cast<std::uintptr_t>(vk) << 16 |
                                 static_cast<std::uintptr_t>(utf8 >> 16) << 32);
}

void InstallInputFilter() {
  static InputFilter* filter = nullptr;
  if (!filter) {
    filter = new InputFilter;
    qApp->installEventFilter(filter);
  }
}

QPointF LastPointerGlobal() { return g_lastGlobal; }
void SetLastPointerGlobal(QPointF p) { g_lastGlobal = p; }
QWidget* CurrentMouseWidget() { return g_mouseWidget; }

POINTL ToPm(const Window& w, QPoint qt) { return POINTL{qt.x(), w.cy - 1 - qt.y()}; }
QPoint ToQtPoint(const Window& w, POINTL pm) { return QPoint(pm.x, w.cy - 1 - pm.y); }

void AllowNative(HWND hwnd, ULONG msg) {
  for (auto it = g_deliveries.rbegin(); it != g_deliveries.rend(); ++it) {
    if (it->hwnd == hwnd && it->msg == msg) {
      it->native = true;
      return;
    }
  }
}

void AddEventTranslator(EventTranslator translator) { g_translators.push_back(std::move(translator)); }

void TranslateInput(HWND hwnd, QWidget* widget) {
  widget->setMouseTracking(true);
  widget->setProperty(kTranslatedFor, QVariant::fromValue<qulonglong>(hwnd));
  widget->installEventFilter(new ControlFilter(hwnd, widget));
}

namespace {
bool TranslateEvent(HWND hwnd, QWidget* widget, QEvent* e);
}

// A procedure that throws has had the input: the toolkit does not get it as well.
bool DeliverInput(HWND hwnd, QWidget* widget, QEvent* e) {
  return FromWindowSystem([&] { return TranslateEvent(hwnd, widget, e); }, true);
}

namespace {
bool TranslateEvent(HWND hwnd, QWidget* widget, QEvent* e) {
  Window* w = Find(hwnd);
  if (!w) return false;
  for (auto& t : g_translators)
    if (t(hwnd, widget, e)) return true;
  bool native = false;
  switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint local =
          widget == w->widget ? me->position().toPoint() : widget->mapTo(w->widget, me->position().toPoint());
      POINTL p = ToPm(*w, local);
      ULONG msg = e->type() == QEvent::MouseMove ? WM_MOUSEMOVE : MouseMessage(e->type(), me->button());
      if (!msg) return false;
      struct Restore {
        QWidget* before;
        ~Restore() { g_mouseWidget = before; }
      } restore{g_mouseWidget};
      g_mouseWidget = widget;
      DeliverTracked(hwnd, msg, MPFROM2SHORT(p.x, p.y), MPFROM2SHORT(HT_NORMAL, KeyFlags(me->modifiers())),
                     native);
      if (!native) e->accept();
      return !native;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      MPARAM mp1 = nullptr, mp2 = nullptr;
      KeyMessage(*static_cast<QKeyEvent*>(e), mp1, mp2);
      DeliverTracked(hwnd, WM_CHAR, mp1, mp2, native);
      if (!native) e->accept();
      return !native;
    }
    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(e);
      QPoint local = widget == w->widget ? ce->pos() : widget->mapTo(w->widget, ce->pos());
      POINTL p = ToPm(*w, local);
      BOOL fPointer = ce->reason() == QContextMenuEvent::Mouse ? TRUE : FALSE;
      DeliverTracked(hwnd, WM_CONTEXTMENU, MPFROM2SHORT(p.x, p.y), MPFROM2SHORT(0, fPointer), native);
      if (!native) e->accept();
      return !native;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      if (widget != w->widget) return false;
      bool in = e->type() == QEvent::FocusIn;
      Deliver(hwnd, WM_SETFOCUS, nullptr, MPFROMSHORT(in ? TRUE : FALSE), true);
      return false;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
      if (!widget->isWindow() || widget != w->widget) return false;
      // PM order: the window that loses the activation hears it before the one that gains it,
      // whatever order Qt tells them in.
      static HWND active = 0;
      if (e->type() == QEvent::WindowActivate) {
        if (active == hwnd) return false;
        HWND old = active;
        active = hwnd;
        // The activated window comes to the top of the desktop's z-order.
        auto& tops = Desktop().children;
        if (std::find(tops.begin(), tops.end(), hwnd) != tops.end()) {
          std::erase(tops, hwnd);
          tops.insert(tops.begin(), hwnd);
        }
        if (old && Find(old)) Deliver(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(old), true);
        Deliver(hwnd, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(hwnd), true);
      } else if (active == hwnd) {
        active = 0;
        Deliver(hwnd, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(hwnd), true);
      }
      return false;
    }
    case QEvent::Close: {
      if (widget != w->widget || !widget->isWindow()) return false;
      e->ignore();
      // A frame without a system menu (a floating toolbar, a bubble) cannot be closed on PM;
      // a window manager's close request for it must not end the program. Nor can a
      // disabled frame (the owner of a running dialog) be closed: it takes no input.
      if (w->isFrame && FrameClosable(*w) && !(w->style & WS_DISABLED))
        WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
      return true;
    }
    case QEvent::Move:
    case QEvent::Resize: {
      if (widget != w->widget || !widget->isWindow() || SyncingGeometry()) return false;
      FrameGeometryChangedByUser(*w);
      return false;
    }
    default: return false;
  }
}
}  // namespace

// A top-level window moved or sized by the window manager: the PM position follows.
void FrameGeometryChangedByUser(Window& w) {
  QRect g = w.widget->geometry();
  LONG cy = g.height();
  LONG y = Desktop().cy - (g.y() + cy);
  static HWND insisting = 0;
  static int insisted = 0;
  if (g.x() == w.x && y == w.y && g.width() == w.cx && cy == w.cy) {
    if (insisting == w.hwnd) insisting = 0;
    return;
  }
  // A window without a title bar is where the layer put it: nobody can move it by its
  // frame. While a window manager reframes it, Qt may report a passing position (the
  // corner of a new frame); the layer's position is put back instead, unless the window
  // manager keeps insisting on another.
  if (w.widget->windowFlags() & Qt::FramelessWindowHint) {
    if (insisting != w.hwnd) {
      insisting = w.hwnd;
      insisted = 0;
    }
    if (++insisted <= 3) {
      SyncGeometry(w);
      return;
    }
  }
  WinSetWindowPos(w.hwnd, 0, g.x(), y, g.width(), cy, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
}

WindowWidget::WindowWidget(HWND hwnd) : hwnd_(hwnd) {
  setMouseTracking(true);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool WindowWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
      DeliverInput(hwnd_, this, e);
      // Mouse input belongs to the window under the pointer; it never travels on.
      e->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // A key the window's procedures leave to WinDefWindowProc goes on up, as PM hands
      // unprocessed keys to the owner (a dialog sees Enter and Escape this way).
      if (DeliverInput(hwnd_, this, e)) {
        e->accept();
        return true;
      }
      e->ignore();
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Move:
    case QEvent::Resize: DeliverInput(hwnd_, this, e); break;
    case QEvent::Close:
      if (DeliverInput(hwnd_, this, e)) return true;
      break;
    default:
      // Other kinds (drag and drop) go to the translators other files added.
      if (FromWindowSystem(
              [&] {
                for (auto& t : g_translators)
                  if (t(hwnd_, this, e)) return true;
                return false;
              },
              true))
        return true;
      break;
  }
  return QWidget::event(e);
}

void WindowWidget::paintEvent(QPaintEvent* e) {
  Window* w = Find(hwnd_);
  if (!w) return;
  QPainter painter(this);
  FromWindowSystem([&] { PaintWindow(*w, painter, e->rect()); });
}

}  // namespace pm::internal

using namespace pm::internal;

BOOL PmSetMouseMargin(HWND hwnd, LONG cx, LONG cy) {
  if (!Find(hwnd) || IsDesktop(hwnd) || cx < 0 || cy < 0) return FALSE;
  auto it = std::find_if(g_margins.begin(), g_margins.end(),
                         [hwnd](const MouseMargin& m) { return m.hwnd == hwnd; });
  if (!cx && !cy) {
    if (it != g_margins.end()) g_margins.erase(it);
  } else if (it == g_margins.end()) {
    g_margins.push_back({hwnd, cx, cy});
  } else {
    it->cx = cx;
    it->cy = cy;
  }
  return TRUE;
}
