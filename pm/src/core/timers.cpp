// Timers: a QTimer per window and identifier, each timeout a posted WM_TIMER.
#include <QTimer>
#include <map>
#include <memory>
#include "pm/win.h"
#include "state.h"

namespace pm::internal {
namespace {
std::map<std::pair<HWND, ULONG>, std::unique_ptr<QTimer>> g_timers;
}

void StopTimersOf(HWND hwnd) {
  for (auto it = g_timers.begin(); it != g_timers.end();)
    it = it->first.first == hwnd ? g_timers.erase(it) : std::next(it);
}

void ResetTimers() { g_timers.clear(); }

}  // namespace pm::internal

using namespace pm::internal;

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  if (!hwnd || !Find(hwnd) || IsDesktop(hwnd)) return 0;
  auto& timer = g_timers[{hwnd, idTimer}];
  if (!timer) timer = std::make_unique<QTimer>();
  timer->disconnect();
  QObject::connect(timer.get(), &QTimer::timeout, [hwnd, idTimer] {
    // Like PM, a timer never has more than one WM_TIMER waiting.
    if (!HasQueued(hwnd, WM_TIMER, MPFROMSHORT(idTimer)))
      WinPostMsg(hwnd, WM_TIMER, MPFROMSHORT(idTimer), nullptr);
  });
  timer->start(static_cast<int>(dtTimeout));
  return idTimer ? idTimer : 1;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) { return g_timers.erase({hwnd, idTimer}) ? TRUE : FALSE; }
