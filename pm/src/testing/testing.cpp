// The tests' door: running, pumping, spying, real mouse and key input, menus, message
// boxes, the clipboard and screenshots.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include "pm/internal/bridge.h"
#include "pm/internal/open_url.h"
#include "pm/internal/window.h"
#include "testing_internal.h"

using namespace pm::internal;

namespace pm::testing {
namespace {

// Made on first use, because static initialisers add to it before main. OnModal tries the handlers
// front to back and stops at the first that returns true.
std::vector<std::function<bool(QWidget*)>>& ModalHandlers() {
  static std::vector<std::function<bool(QWidget*)>> handlers;
  return handlers;
}

// Plain pointers the list does not own: a spy adds itself when constructed and takes itself out
// when destroyed.
std::vector<PmTestSpy*>& Spies() {
  static std::vector<PmTestSpy*> spies;
  return spies;
}

std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}
// Linked into every test that uses the door, so no test ever starts a browser.
[[maybe_unused]] const bool g_urlsRecorded = [] {
  SetOpenUrlHook([](const std::string& url) {
    OpenedUrls().push_back(url);
    return true;
  });
  return true;
}();

// Answers wait here in the order they were asked for, one per message box. An answer is used up
// even when its box has no matching button; the next box then takes the next one.
std::deque<ULONG> g_answers;
std::vector<PmTestMessageBox> g_boxes;

// 2 is the right button and 3 the middle one; every other number, 0 and 1 included, is the left.
Qt::MouseButton QtButton(int button) {
  return button == 2 ? Qt::RightButton : button == 3 ? Qt::MiddleButton : Qt::LeftButton;
}

ULONG IdOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return MBID_OK;
    case QMessageBox::Cancel: return MBID_CANCEL;
    case QMessageBox::Abort: return MBID_ABORT;
    case QMessageBox::Retry: return MBID_RETRY;
    case QMessageBox::Ignore: return MBID_IGNORE;
    case QMessageBox::Yes: return MBID_YES;
    case QMessageBox::No: return MBID_NO;
    default: return MBID_ERROR;
  }
}

// Takes only message boxes and returns false for other widgets, so that OnModal goes on to the
// next handler. It notes title, text, buttons and style, then clicks the button of the queued
// answer, or presses Escape when no button matches.
bool AnswerMessageBox(QWidget* shown) {
  auto* box = qobject_cast<QMessageBox*>(shown);
  if (!box) return false;
  PmTestMessageBox record;
  record.title = FromQt(box->windowTitle());
  record.text = FromQt(box->text());
  for (QAbstractButton* b : box->buttons()) record.buttons.push_back(FromQt(b->text()));
  record.style = box->property("pmStyle").toUInt();
  ULONG want = 0;
  if (!g_answers.empty()) {
    want = g_answers.front();
    g_answers.pop_front();
  }
  QAbstractButton* target = nullptr;
  for (QAbstractButton* b : box->buttons()) {
    ULONG id = IdOf(box->standardButton(b));
    // An MB_ENTER box shows an OK button that answers MBID_ENTER.
    if (id == want || (want == MBID_ENTER && id == MBID_OK)) target = b;
  }
  if (target) {
    // The log keeps the id the test asked for, so a click on OK for a queued MBID_ENTER is logged
    // as MBID_ENTER. It is written before the click, which can set off code that shows another
    // box: the list stays in the order of showing.
    record.answer = want;
    g_boxes.push_back(record);
    ClickAt(LocateWidget(target, target->rect().center()));
  } else {
    record.answer = MBID_CANCEL;
    g_boxes.push_back(record);
    QTest::keyClick(box, Qt::Key_Escape);
  }
  return true;
}

// The type is checked first, so a dialog that is not a message box does not use up a request to
// leave one open. A handler must not add another while it runs, since that would change the list
// under this loop.
void OnModal(QWidget* shown) {
  if (qobject_cast<QMessageBox*>(shown) && LeaveOpenIfAsked()) return;
  for (auto& handler : ModalHandlers())
    if (handler(shown)) return;
}

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform says so each time a window is raised or grabs the keyboard;
// the tests' output stays readable without it.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Only messages that begin with these words are dropped; the rest go on to the handler that was
  // installed before.
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (g_previousHandler) g_previousHandler(type, context, text);
}

// Its one object hooks everything up during static initialisation, so a test need not call
// anything first. The order against other files does not matter: their handlers go in at the
// front, and AnswerMessageBox is appended at the back.
struct Installer {
  Installer() {
    ModalHandlers().push_back(AnswerMessageBox);
    SetModalHook(OnModal);
    g_previousHandler = qInstallMessageHandler(QuietOffscreen);
  }
} g_installer;

void ProcessOnce(bool wait) {
  // processEvents alone may leave objects given to deleteLater alive while no event loop returns,
  // so their deletion is sent by hand. With wait set, the next line blocks until an event comes:
  // the caller must have something pending that wakes it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

// Empties the layer's own queue, including messages added by those being dispatched, and tells
// whether there were any.
bool DispatchQueued() {
  bool any = false;
  while (DispatchOneQueued()) any = true;
  return any;
}

}  // namespace

// The newest handler goes first, so a test's handler sees a message box before AnswerMessageBox
// does and can keep it by returning true.
void AddModalHandler(std::function<bool(QWidget*)> handler) {
  ModalHandlers().insert(ModalHandlers().begin(), std::move(handler));
}

// QTest sends mouse input to a native window, so the point is carried from the widget to its
// top-level window. A null widget gives an empty target, which callers recognise by its null
// window.
Target LocateWidget(QWidget* widget, QPoint local) {
  Target t;
  if (!widget) return t;
  QWidget* top = widget->window();
  // A top-level widget that was never shown may have no native window yet; asking for its id
  // creates one.
  if (!top->windowHandle()) top->winId();
  t.window = top->windowHandle();
  t.pos = widget->mapTo(top, local);
  return t;
}

Target Locate(HWND hwnd, LONG x, LONG y) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return {};
  return LocateWidget(w->widget, ToQtPoint(*w, POINTL{x, y}));
}

// The pointer moves there first, as a real mouse would, so the widget sees it arrive before the
// press. An empty target is passed over without a sign to the caller.
void ClickAt(const Target& t, int button) {
  if (!t.window) return;
  QTest::mouseMove(t.window, t.pos);
  QTest::mouseClick(t.window, QtButton(button), {}, t.pos);
}

}  // namespace pm::testing

using namespace pm::testing;

// ---- running and pumping ---------------------------------------------------------------

void PmTestPumpUntilIdle() {
  if (!QCoreApplication::instance()) return;
  // A Qt event can post a layer message and the other way round, so one empty round proves little:
  // three in a row are needed. Only the layer's queue counts as activity. Rounds of busy, quiet,
  // quiet, busy, quiet, quiet, quiet count 0, 1, 2, 0, 1, 2, 3 and stop there.
  for (int quiet = 0; quiet < 3;) {
    ProcessOnce(false);
    bool did = DispatchQueued();
    quiet = did ? 0 : quiet + 1;
  }
}

void PmTestPumpFor(int milliseconds) {
  if (!QCoreApplication::instance()) return;
  QElapsedTimer clock;
  clock.start();
  // Wakes the blocking wait below when nothing else happens. It is set again each round to the
  // time left, at least 1 ms: with 60 of 100 ms gone, it is set to 40.
  QTimer wake;
  wake.setSingleShot(true);
  while (clock.elapsed() < milliseconds) {
    wake.start(static_cast<int>(std::max<qint64>(1, milliseconds - clock.elapsed())));
    ProcessOnce(true);
    DispatchQueued();
  }
  // Whatever the last moments set off is finished too, so the call may last longer than asked.
  PmTestPumpUntilIdle();
}

int PmTestRunMain(const std::function<int()>& entry, const std::function<void()>& script) {
  // The script runs inside entry(), from the idle hook, once the program has come to rest. The
  // WM_QUIT posted after it ends the program's message loop, so that entry() can return.
  SetIdleHook([script] {
    PmTestPumpUntilIdle();
    if (script) script();
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
  });
  int rc = entry();
  // Otherwise a message loop run later would start this script again.
  SetIdleHook(nullptr);
  return rc;
}

// Runs each step from a timer in the event loop, not in a plain loop, because a step such as a
// mouse press may start a nested loop and not return until later steps have run.
void PmTestRunSteps(const std::vector<std::function<void()>>& steps) {
  if (steps.empty()) return;
  auto shared = std::make_shared<std::vector<std::function<void()>>>(steps);
  // Counts steps not yet finished, which need not end in order. With three steps where the second
  // blocks until the third has run, it goes from 3 to 2 after the first, 1 after the third and 0
  // when the second returns.
  auto left = std::make_shared<std::size_t>(steps.size());
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  // The function is stored in the object it refers to; a strong pointer there would keep it alive
  // for ever. The timers hold the strong ones, so it lives as long as a step is pending.
  std::weak_ptr<std::function<void(std::size_t)>> weak = run;
  *run = [shared, left, weak](std::size_t i) {
    // The next step is scheduled before this one runs: if this one enters a nested loop, the next
    // fires inside it and can end it.
    if (i + 1 < shared->size()) {
      if (auto next = weak.lock()) QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
    }
    (*shared)[i]();
    --*left;
  };
  QTimer::singleShot(0, [run] { (*run)(0); });
  QElapsedTimer clock;
  clock.start();
  // Gives up after 30 seconds. The clock is read only between rounds, so a step that never returns
  // is not cut short.
  while (*left && clock.elapsed() < 30000) {
    ProcessOnce(false);
    DispatchQueued();
  }
  PmTestPumpUntilIdle();
}

// ---- spying ----------------------------------------------------------------------------

PmTestSpy::PmTestSpy(std::vector<HWND> windows) : windows_(std::move(windows)) {
  Spies().push_back(this);
  // One hook serves all spies and captures nothing, so setting it again for a second spy changes
  // nothing. A spy with an empty window list logs the messages of every window.
  SetMessageHook([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool posted) {
    for (PmTestSpy* spy : Spies()) {
      if (spy->windows_.empty() ||
          std::find(spy->windows_.begin(), spy->windows_.end(), hwnd) != spy->windows_.end())
        spy->log_.push_back(PmTestMsg{hwnd, msg, mp1, mp2, posted});
    }
  });
}

PmTestSpy::~PmTestSpy() {
  std::erase(Spies(), this);
  // The hook goes with the last spy; earlier it would silence the others.
  if (Spies().empty()) SetMessageHook(nullptr);
}

void PmTestSpy::Watch(HWND hwnd) {
  // On a spy that had no windows, and so logged them all, the first one added narrows it to that
  // window.
  if (hwnd) windows_.push_back(hwnd);
}

std::vector<PmTestMsg> PmTestSpy::Take(const std::vector<ULONG>& filter) {
  std::vector<PmTestMsg> out;
  for (const PmTestMsg& m : log_)
    if (filter.empty() || std::find(filter.begin(), filter.end(), m.msg) != filter.end()) out.push_back(m);
  // The whole log is emptied, messages the filter left out included: a second Take with another
  // filter finds only what came since.
  log_.clear();
  return out;
}

// ---- mouse and keyboard ----------------------------------------------------------------

void PmTestMouseMove(HWND hwnd, LONG x, LONG y) {
  Target t = Locate(hwnd, x, y);
  if (t.window) QTest::mouseMove(t.window, t.pos);
  PmTestPumpUntilIdle();
}

void PmTestClick(HWND hwnd, LONG x, LONG y, int button) {
  ClickAt(Locate(hwnd, x, y), button);
  PmTestPumpUntilIdle();
}

void PmTestDoubleClick(HWND hwnd, LONG x, LONG y, int button) {
  Target t = Locate(hwnd, x, y);
  if (!t.window) return;
  QTest::mouseMove(t.window, t.pos);
  QTest::mouseDClick(t.window, QtButton(button), {}, t.pos);
  PmTestPumpUntilIdle();
}

void PmTestDrag(HWND hwnd, POINTL from, POINTL to, int steps, bool escape) {
  Target start = Locate(hwnd, from.x, from.y);
  if (!start.window) return;
  // Later points are taken relative to where the press happened: the window may move.
  QWindow* window = start.window;
  QPoint origin = start.pos;
  // At least one move, which also keeps the division below from dividing by zero.
  steps = std::max(steps, 1);
  std::vector<std::function<void()>> script;
  script.push_back([window, origin] { QTest::mouseMove(window, origin); });
  script.push_back([window, origin] { QTest::mousePress(window, Qt::LeftButton, {}, origin); });
  for (int i = 1; i <= steps; ++i) {
    // The layer's y grows upwards and Qt's downwards, hence the minus. Multiplying before dividing
    // makes the last move land exactly on the end: from (10,10) to (40,20) in 3 steps gives
    // offsets (10,-3), (20,-6) and (30,-10).
    QPoint p = origin + QPoint((to.x - from.x) * i / steps, -(to.y - from.y) * i / steps);
    script.push_back([window, p] { QTest::mouseMove(window, p); });
  }
  QPoint end = origin + QPoint(to.x - from.x, -(to.y - from.y));
  if (escape)
    script.push_back([window] {
      // Escape goes to the window with the keyboard focus, looked up only when the step runs,
      // since the drag may have moved the focus.
      QWidget* focus = QApplication::focusWidget();
      QWindow* target = focus && focus->window()->windowHandle() ? focus->window()->windowHandle() : window;
      QTest::keyClick(target, Qt::Key_Escape);
    });
  // Sent after an Escape as well, so the button is not left down for the next test.
  script.push_back([window, end] { QTest::mouseRelease(window, Qt::LeftButton, {}, end); });
  PmTestRunSteps(script);
}

void PmTestPressThenKeys(HWND hwnd, POINTL at, const std::vector<int>& keys) {
  Target t = Locate(hwnd, at.x, at.y);
  if (!t.window) return;
  QWindow* window = t.window;
  QPoint pos = t.pos;
  std::vector<std::function<void()>> script;
  script.push_back([window, pos] { QTest::mouseMove(window, pos); });
  script.push_back([window, pos] { QTest::mousePress(window, Qt::LeftButton, {}, pos); });
  // The keys arrive while the left button is held; each is a step of its own, so they also get
  // through when the press starts a nested loop.
  for (int key : keys)
    script.push_back([window, key] { QTest::keyClick(window, static_cast<Qt::Key>(key)); });
  script.push_back([window, pos] { QTest::mouseRelease(window, Qt::LeftButton, {}, pos); });
  PmTestRunSteps(script);
}

// Gives the named widget the focus, because keys are sent to the native window and Qt passes them
// to the widget that has it. Without a handle, or with one that has no widget, the focused window
// is used, then the active one.
static QWindow* KeyWindow(HWND hwnd) {
  if (hwnd) {
    if (Window* w = Find(hwnd); w && w->widget) {
      w->widget->setFocus(Qt::OtherFocusReason);
      QWidget* top = w->widget->window();
      if (!top->windowHandle()) top->winId();
      return top->windowHandle();
    }
  }
  if (QWindow* f = QGuiApplication::focusWindow()) return f;
  if (QWidget* a = QApplication::activeWindow()) return a->windowHandle();
  return nullptr;
}

void PmTestPressKey(int qtKey, int qtModifiers, HWND hwnd) {
  QWindow* w = KeyWindow(hwnd);
  if (!w) return;
  QTest::keyClick(w, static_cast<Qt::Key>(qtKey), Qt::KeyboardModifiers(qtModifiers));
  PmTestPumpUntilIdle();
}

void PmTestTypeText(const std::string& text, HWND hwnd) {
  QWindow* w = KeyWindow(hwnd);
  if (!w) return;
  for (QChar c : ToQt(text)) {
    // Qt's codes for letters and digits equal the ASCII codes of the capitals and digits. So "a"
    // is sent as Key_A, "A" as Key_A with Shift, and "é" as an unknown key that still carries its
    // text.
    Qt::Key key = c.isLetterOrNumber() && c.unicode() < 128 ? static_cast<Qt::Key>(c.toUpper().unicode())
                                                            : Qt::Key_unknown;
    if (c == QLatin1Char(' ')) key = Qt::Key_Space;
    Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, w, key, QString(c), mods);
    QTest::sendKeyEvent(QTest::Release, w, key, QString(c), mods);
  }
  PmTestPumpUntilIdle();
}

void PmTestPressKeyTyping(int qtKey, const std::string& text, int qtModifiers, HWND hwnd) {
  QWindow* w = KeyWindow(hwnd);
  if (!w) return;
  const auto mods = Qt::KeyboardModifiers(qtModifiers);
  // Key and text are given apart, so a test can pair a key with a text the key alone would not
  // bring.
  QTest::sendKeyEvent(QTest::Press, w, static_cast<Qt::Key>(qtKey), ToQt(text), mods);
  QTest::sendKeyEvent(QTest::Release, w, static_cast<Qt::Key>(qtKey), ToQt(text), mods);
  PmTestPumpUntilIdle();
}

// ---- menus -----------------------------------------------------------------------------

namespace {

// The chain of menus from menu down to the one holding id, with the item positions.
bool PathTo(HWND menu, USHORT id, std::vector<std::pair<HWND, int>>& path) {
  int count = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr));
  for (int i = 0; i < count; ++i) {
    USHORT itemId = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), nullptr));
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(itemId, FALSE), MPFROMP(&mi));
    // The step is added before the item is examined and taken off again at a dead end, so on
    // success path holds the whole way. An id at position 2 of the bar's first submenu gives (bar,
    // 0), (submenu, 2).
    path.emplace_back(menu, i);
    // A separator is skipped even when its id matches.
    if (itemId == id && !(mi.afStyle & MIS_SEPARATOR)) return true;
    if (mi.hwndSubMenu && PathTo(mi.hwndSubMenu, id, path)) return true;
    path.pop_back();
  }
  return false;
}

QList<QAction*> ActionsOf(HWND menu) {
  Window* w = Find(menu);
  return (w && w->widget) ? w->widget->actions() : QList<QAction*>();
}

bool ClickAction(HWND menu, int index) {
  Window* w = Find(menu);
  QList<QAction*> actions = ActionsOf(menu);
  if (!w || index >= actions.size()) return false;
  // The item's position serves as the index of its action, so the menu widget must hold one action
  // per item, in the same order.
  QAction* action = actions[index];
  QRect geo;
  if (auto* bar = qobject_cast<QMenuBar*>(w->widget))
    geo = bar->actionGeometry(action);
  else if (auto* popup = qobject_cast<QMenu*>(w->widget))
    geo = popup->actionGeometry(action);
  // A menu that is not open gets no click, and the choice fails.
  if (!geo.isValid() || !w->widget->isVisible()) return false;
  Target t = LocateWidget(w->widget, geo.center());
  if (!t.window) return false;
  QTest::mouseMove(t.window, t.pos);
  QTest::mouseClick(t.window, Qt::LeftButton, {}, t.pos);
  return true;
}

}  // namespace

bool PmTestChooseMenuItem(HWND hwnd, USHORT id) {
  HWND menu = hwnd;
  // The handle may be a window with a menu bar or the menu itself.
  if (HWND bar = WinWindowFromID(hwnd, 0x8005 /* FID_MENU */)) menu = bar;
  std::vector<std::pair<HWND, int>> path;
  if (!PathTo(menu, id, path)) return false;
  bool ok = true;
  for (std::size_t i = 0; i < path.size() && ok; ++i) {
    HWND m = path[i].first;
    int index = path[i].second;
    // Only the item to be chosen is checked for being disabled, not the submenus on the way to it.
    if (i + 1 == path.size()) {
      USHORT attr =
          SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(MIA_DISABLED)));
      if (attr & MIA_DISABLED) ok = false;
    }
    if (ok) {
      // A submenu opens after the style's delay: wait for it as a person would.
      QWidget* widget = PmTestWidgetOf(m);
      for (int waited = 0; widget && !widget->isVisible() && waited < 2000; waited += 20) PmTestPumpFor(20);
      ok = ClickAction(m, index);
    }
    PmTestPumpUntilIdle();
  }
  if (!ok) {
    // Leave no menu open behind a failed choice.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) {
      // Closes the innermost menu each round. The limit of 8 rounds ends the loop even if a popup
      // stays open.
      QWidget* popup = QApplication::activePopupWidget();
      if (QWindow* w = popup->windowHandle())
        QTest::keyClick(w, Qt::Key_Escape);
      else
        popup->hide();
      PmTestPumpUntilIdle();
    }
  }
  PmTestPumpUntilIdle();
  return ok;
}

HWND PmTestShownPopupMenu() {
  QWidget* popup = QApplication::activePopupWidget();
  return popup ? HandleOf(popup) : 0;
}

std::vector<std::string> PmTestMenuTexts(HWND menu) {
  std::vector<std::string> texts;
  // Separators are listed as "-", so positions in the list match those in the menu.
  for (QAction* a : ActionsOf(menu)) texts.push_back(a->isSeparator() ? std::string("-") : FromQt(a->text()));
  return texts;
}

// ---- message boxes -----------------------------------------------------------------

void PmTestAnswerNextMessageBox(ULONG mbid) { g_answers.push_back(mbid); }

namespace {
std::function<void()> g_leaveOpen;
}  // namespace

// Holds a single request: a second call before a box shows replaces the first.
void PmTestLeaveNextModalOpen(std::function<void()> whenShown) { g_leaveOpen = std::move(whenShown); }

bool pm::testing::LeaveOpenIfAsked() {
  if (!g_leaveOpen) return false;
  // Taken out and cleared before the call, so whenShown can ask for the next box to stay open, and
  // a box shown meanwhile does not use this request again.
  auto whenShown = std::move(g_leaveOpen);
  g_leaveOpen = nullptr;
  whenShown();
  return true;
}
const std::vector<PmTestMessageBox>& PmTestMessageBoxes() { return g_boxes; }
void PmTestClearMessageBoxes() {
  g_boxes.clear();
  // Answers nobody used go too, or they would answer the boxes of a later test.
  g_answers.clear();
}

// ---- clipboard and screenshots -----------------------------------------------------------

std::string PmTestClipboardText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // The program's own format is preferred, since it gives the bytes as they were stored, without a
  // conversion through Unicode text.
  if (!data) return {};
  if (data->hasFormat(QStringLiteral("application/x-tnpad-bytes")))
    return data->data(QStringLiteral("application/x-tnpad-bytes")).toStdString();
  return FromQt(data->text());
}

void PmTestSetClipboardText(const std::string& text) { QApplication::clipboard()->setText(ToQt(text)); }

QWidget* PmTestWidgetOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->widget : nullptr;
}

std::string PmTestScreenshotPath(const std::string& name) {
  // Only into a build tree: a test run from elsewhere must not litter the working folder.
  const char* dir = std::getenv("TN_BINARY_DIR");
  // An empty variable counts as unset; it would otherwise put the folder at the root of the file
  // system.
  if (!dir || !*dir) {
    std::fputs("PmTestScreenshotPath: TN_BINARY_DIR is not set; the screenshot goes to the temporary folder\n", stderr);
    dir = nullptr;
  }
  QString base = (dir ? QString::fromUtf8(dir) : QDir::tempPath()) + QStringLiteral("/screenshots");
  QDir().mkpath(base);
  return FromQt(base + QLatin1Char('/') + ToQt(name));
}

QImage PmTestGrabImage(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return {};
  // Pending layout and messages are finished first, so the picture shows the settled window.
  PmTestPumpUntilIdle();
  QWidget* widget = w->widget;
  QPixmap content = widget->grab();
  QPixmap out = content;
  bool decorated = widget->isWindow() && !(widget->windowFlags() & Qt::FramelessWindowHint) &&
                   !(widget->windowFlags() & Qt::Tool & ~Qt::Window);
  if (decorated) {
    // The offscreen platform has no window manager: draw the title bar a desktop would.
    QStyle* style = widget->style();
    int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    int border = 1;
    // Room for the title bar and a border of one pixel all round, which is the fill showing
    // through. Content of 200 by 100 with a title of 24 gives 202 by 126, with the content drawn
    // at (1, 25).
    out = QPixmap(content.width() + 2 * border, content.height() + title + 2 * border);
    out.fill(widget->palette().color(QPalette::Shadow));
    QPainter p(&out);
    QStyleOptionTitleBar opt;
    opt.initFrom(widget);
    opt.rect = QRect(border, border, content.width(), title);
    opt.text = widget->windowHandle() ? widget->windowHandle()->title() : widget->windowTitle();
    opt.icon = widget->windowIcon();
    opt.titleBarFlags = widget->windowFlags();
    // Drawn as active whether or not the window has the focus, so the title bar looks the same in
    // every run.
    opt.titleBarState = Qt::WindowActive;
    opt.state |= QStyle::State_Active;
    opt.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarCloseButton;
    if (widget->windowFlags() & Qt::WindowMinimizeButtonHint) opt.subControls |= QStyle::SC_TitleBarMinButton;
    if (widget->windowFlags() & Qt::WindowMaximizeButtonHint) opt.subControls |= QStyle::SC_TitleBarMaxButton;
    style->drawComplexControl(QStyle::CC_TitleBar, &opt, &p, widget);
    p.drawPixmap(border, border + title, content);
    p.end();
  }
  return out.toImage();
}

bool PmTestSavePng(const QImage& image, const std::string& path) {
  // PmTestGrabImage returns a null image for an unknown window, so PmTestGrabPng fails here before
  // any folder is made.
  if (image.isNull()) return false;
  QFileInfo info(ToQt(path));
  QDir().mkpath(info.absolutePath());
  // Written under a temporary name and renamed when whole; the temporary goes on failure,
  // so an interrupted test leaves neither a torn picture nor a stray file.
  QSaveFile file(ToQt(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  // The rename happens here, so a write that failed late shows only in this result.
  return file.commit();
}

bool PmTestGrabPng(HWND hwnd, const std::string& path) { return PmTestSavePng(PmTestGrabImage(hwnd), path); }

const std::vector<std::string>& PmTestOpenedUrls() { return pm::testing::OpenedUrls(); }
void PmTestClearOpenedUrls() { pm::testing::OpenedUrls().clear(); }
