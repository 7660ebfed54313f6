// The quiet-time watch: an event filter on the application that restarts one timer on
// every input event, whichever window it is for.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <memory>

#include "pm/idle.h"
#include "pm/win.h"

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      return true;
    default:
      return false;
  }
}

class IdleWatch : public QObject {
 public:
  IdleWatch(HWND hwnd, ULONG msg, MPARAM mp1, ULONG milliseconds) : hwnd_(hwnd), msg_(msg), mp1_(mp1) {
    timer_.setSingleShot(true);
    timer_.setInterval(static_cast<int>(milliseconds));
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Posted, not sent: it arrives in the program's loop, never inside Qt's input.
      if (WinIsWindow(NULLHANDLE, hwnd_)) WinPostMsg(hwnd_, msg_, mp1_, nullptr);
    });
    timer_.start();
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsInput(event->type())) timer_.start();
    return QObject::eventFilter(watched, event);
  }

 private:
  HWND hwnd_;
  ULONG msg_;
  MPARAM mp1_;
  QTimer timer_;
};

std::unique_ptr<IdleWatch> g_watch;

}  // namespace

void PmWatchInputIdle(HWND hwnd, ULONG msg, MPARAM mp1, ULONG milliseconds) {
  g_watch.reset();
  if (!milliseconds || !hwnd || !QCoreApplication::instance() || !WinIsWindow(NULLHANDLE, hwnd)) return;
  g_watch = std::make_unique<IdleWatch>(hwnd, msg, mp1, milliseconds);
}
