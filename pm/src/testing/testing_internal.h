// Shared by the files of the tests' door.
#pragma once
#include <QPoint>
#include <functional>
#include "pm/testing.h"

class QWidget;
class QWindow;

namespace pm::testing {
// A modal box or dialog was shown; a handler returns true when it answered it.
void AddModalHandler(std::function<bool(QWidget*)> handler);
// True when the tests asked for this modal window to be left open (it is then).
bool LeaveOpenIfAsked();
// Where a PM point of a window is in its top-level Qt window.
struct Target {
  QWindow* window = nullptr;
  QPoint pos;
};
Target Locate(HWND hwnd, LONG x, LONG y);
Target LocateWidget(QWidget* widget, QPoint local);
void ClickAt(const Target& t, int button = 1);
}  // namespace pm::testing
