// The anchor block, the one message queue, sending and dispatching.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <deque>
#include <string>
#include "pm/internal/images.h"
#include "pm/internal/lastresort.h"
#include "pm/internal/system_classes.h"
#include "pm/internal/window.h"
#include "state.h"

namespace pm::internal {
namespace {

std::deque<QMSG> g_queue;
// The hooks are set by the tests' door from its own static initialiser, which may run
// before this file's: keep them in function-local statics so that order cannot wipe them.
MessageHook& MessageHookSlot() {
  static MessageHook hook;
  return hook;
}
ModalHook& ModalHookSlot() {
  static ModalHook hook;
  return hook;
}
std::function<void()>& IdleHookSlot() {
  static std::function<void()> hook;
  return hook;
}
// Bytes, not a std::vector<bool>: GCC 12's -O2 code for the bit vector left this stack
// wrong after an exception unwound through Deliver (the last-resort test's Release run).
std::vector<unsigned char> g_sentStack;
// The event loop levels at which WinGetMsg waits right now, innermost last.
std::vector<int> g_waitLevels;
bool g_drainPosted = false;
bool g_initialized = false;
bool g_queueCreated = false;
QApplication* g_ownApp = nullptr;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

// A modal loop of Qt's own (a message box's, a file dialog's, any exec()) entered since the
// innermost wait of WinGetMsg: nobody else dispatches the queue while it runs.
bool QtModalLoopRunning() { return LoopLevel() > (g_waitLevels.empty() ? 0 : g_waitLevels.back()); }

// The program is ending while a loop of Qt's own runs: its window closes as if cancelled,
// so the program's loop gets to the WM_QUIT that waits for it.
void EndQtModalForQuit() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
  } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    dialog->reject();
  }
}

void Drain() {
  g_drainPosted = false;
  while (QtModalLoopRunning() && DispatchOneQueued()) {
  }
  if (QtModalLoopRunning() && !g_queue.empty() && g_queue.front().msg == WM_QUIT) EndQtModalForQuit();
}

// Each time the event loop is about to sleep with messages waiting inside such a loop, a
// drain is queued for it. A post wakes the loop, so messages and timers go on as they come.
void DrainInModalLoops() {
  static bool connected = false;
  auto* dispatcher = QAbstractEventDispatcher::instance();
  if (connected || !dispatcher) return;
  connected = true;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
    if (g_drainPosted || g_queue.empty() || !QtModalLoopRunning()) return;
    g_drainPosted = true;
    QMetaObject::invokeMethod(qApp, Drain, Qt::QueuedConnection);
  });
}

}  // namespace

void SetMessageHook(MessageHook hook) { MessageHookSlot() = std::move(hook); }
void SetModalHook(ModalHook hook) { ModalHookSlot() = std::move(hook); }
// Modal windows shown so far; one counts as running while it is visible.
std::vector<QPointer<QWidget>>& Modals() {
  static std::vector<QPointer<QWidget>> modals;
  return modals;
}

void RunModalHook(QWidget* shown) {
  Modals().emplace_back(shown);
  if (ModalHookSlot()) ModalHookSlot()(shown);
}

static bool ModalRunning() {
  std::erase_if(Modals(), [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
  return !Modals().empty();
}
void SetIdleHook(std::function<void()> hook) { IdleHookSlot() = std::move(hook); }

MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool posted) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return nullptr;
  if (MessageHookSlot()) MessageHookSlot()(hwnd, msg, mp1, mp2, posted);
  g_sentStack.push_back(!posted);
  // The procedure may throw on to a caller of WinSendMsg that catches it.
  struct Pop {
    ~Pop() { g_sentStack.pop_back(); }
  } pop;
  return w->proc(hwnd, msg, mp1, mp2);
}

bool QueueEmpty() { return g_queue.empty(); }

bool DispatchOneQueued() {
  if (g_queue.empty() || g_queue.front().msg == WM_QUIT) return false;
  QMSG m = g_queue.front();
  g_queue.pop_front();
  WinDispatchMsg(1, &m);
  return true;
}

void DropQueuedFor(HWND hwnd) {
  std::erase_if(g_queue, [hwnd](const QMSG& m) { return m.hwnd == hwnd && m.msg != WM_QUIT; });
}

bool HasQueued(HWND hwnd, ULONG msg, MPARAM mp1) {
  for (const QMSG& m : g_queue)
    if (m.hwnd == hwnd && m.msg == msg && m.mp1 == mp1) return true;
  return false;
}

bool Initialized() { return g_initialized; }

MRESULT NotifyOwner(HWND hwnd, USHORT code, MPARAM mp2) {
  Window* w = Find(hwnd);
  if (!w || !w->owner) return nullptr;
  // Controls notify from their toolkit's signals.
  HWND owner = w->owner;
  USHORT id = w->id;
  return FromWindowSystem([&] { return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2); },
                          MRESULT{nullptr});
}

void PostCommandToOwner(HWND hwnd, USHORT source) {
  Window* w = Find(hwnd);
  if (!w || !w->owner) return;
  WinPostMsg(w->owner, WM_COMMAND, MPFROMSHORT(w->id), MPFROM2SHORT(source, FALSE));
}

}  // namespace pm::internal

using namespace pm::internal;

namespace {

std::string& ProgramName() {
  static std::string name = program_invocation_short_name;
  return name;
}

// The program's icon until a frame brings its own: the one its desktop's theme has under
// its name, else a program's generic icon.
void ShowProgramName() {
  const QString name = QString::fromStdString(ProgramName());
  QCoreApplication::setApplicationName(name);
  QGuiApplication::setDesktopFileName(name);
  if (!qApp->property(kProgramIconProperty).toBool())
    QApplication::setWindowIcon(
        QIcon::fromTheme(name, QIcon::fromTheme(QStringLiteral("application-x-executable"))));
}

}  // namespace

void PmSetProgramName(PCSZ name) {
  if (!name || !*name) return;
  ProgramName() = name;
  if (qApp) ShowProgramName();
}

HAB WinInitialize(ULONG) {
  if (!QCoreApplication::instance()) {
    ChoosePlatform();
    // Qt names the windows for the window manager after argv[0].
    static int argc = 1;
    static std::string name = ProgramName();
    static char* argv[] = {name.data(), nullptr};
    g_ownApp = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  if (!g_initialized) {
    g_initialized = true;
    qApp->setProperty(kProgramIconProperty, false);
    ShowProgramName();
    InitDesktop();
    InstallInputFilter();
    DrainInModalLoops();
    RegisterSystemClasses();
  }
  return 1;
}

BOOL WinTerminate(HAB) {
  if (!g_initialized) return FALSE;
  DestroyAllWindows();
  g_queue.clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ResetState();
  g_initialized = false;
  // The QApplication stays: Qt does not like to be made twice in one process, and tests
  // initialise the layer many times.
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB, LONG) {
  if (!g_initialized || g_queueCreated) return 0;
  g_queueCreated = true;
  g_queue.clear();
  return 1;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  if (hmq != 1 || !g_queueCreated) return FALSE;
  g_queueCreated = false;
  g_queue.clear();
  return TRUE;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!g_queueCreated) return FALSE;
  if (hwnd && !Find(hwnd)) return FALSE;
  QMSG m{};
  m.hwnd = hwnd;
  m.msg = msg;
  m.mp1 = mp1;
  m.mp2 = mp2;
  m.time = static_cast<ULONG>(QDateTime::currentMSecsSinceEpoch());
  WinQueryPointerPos(HWND_DESKTOP, &m.ptl);
  g_queue.push_back(m);
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return Deliver(hwnd, msg, mp1, mp2, false);
}

BOOL WinInSendMsg(HAB) { return !g_sentStack.empty() && g_sentStack.back(); }

static bool Matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
  if (filter && m.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return m.msg >= first && m.msg <= last;
}

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG fl) {
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (!Matches(*it, hwndFilter, first, last)) continue;
    if (pqmsg) *pqmsg = *it;
    if (fl & PM_REMOVE) g_queue.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last) {
  for (;;) {
    QMSG m{};
    if (WinPeekMsg(hab, &m, hwndFilter, first, last, PM_REMOVE)) {
      if (pqmsg) *pqmsg = m;
      return m.msg != WM_QUIT;
    }
    // The tests' script waits for the program's own loop, not a dialog's.
    if (IdleHookSlot() && !ModalRunning()) {
      auto hook = std::move(IdleHookSlot());
      IdleHookSlot() = nullptr;
      hook();
      continue;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_waitLevels.push_back(LoopLevel());
    struct Pop {
      ~Pop() { g_waitLevels.pop_back(); }
    } pop;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) {
  if (!pqmsg || !pqmsg->hwnd) return nullptr;
  // The program's loop, or a modal loop for it: either way the procedure must not throw
  // through the loop, and the next message is still to be dispatched.
  const QMSG m = *pqmsg;
  return FromWindowSystem([&m] { return Deliver(m.hwnd, m.msg, m.mp1, m.mp2, true); }, MRESULT{nullptr});
}

HAB WinQueryAnchorBlock(HWND) { return g_initialized ? 1 : 0; }
