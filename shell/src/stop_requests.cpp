// Stop requests from outside the window: SIGTERM, SIGINT and SIGHUP, and the end of the
// desktop session. The signal handler only writes a byte into a pipe; the save runs in the
// message loop, where the pipe's notifier hands the request to the main window as if it
// were closed.
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "main_window.h"

namespace tn {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[3];
QSocketNotifier* g_notifier = nullptr;
QMetaObject::Connection g_sessionEnd;
bool g_signalled = false;

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void WatchStopRequests(HWND client) {
  if (g_notifier || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(g_notifier, &QSocketNotifier::activated, [client] {
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    g_signalled = true;
    WinPostMsg(client, WM_CLOSE, nullptr, nullptr);
  });
  // The session may end the process as soon as this returns: the save happens now.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    g_sessionEnd = QObject::connect(app, &QGuiApplication::commitDataRequest, [client](QSessionManager&) {
      WinSendMsg(client, WM_CLOSE, nullptr, nullptr);
    });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

bool StopRequestedBySignal() { return g_signalled; }

void StopWatchingStopRequests() {
  g_signalled = false;
  if (!g_notifier) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  QObject::disconnect(g_sessionEnd);
  delete g_notifier;
  g_notifier = nullptr;
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace tn
