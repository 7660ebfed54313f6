// Clicks that leave the keyboard focus where it was. Qt hands a click on a widget that takes
// no focus (a toolbar's button) to the nearest parent that takes one, and a click on any
// window's widget to that widget: on a toolbar the keyboard then reaches nothing. The
// focus goes back before the press arrives.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include "pm/internal/bridge.h"
#include "pm/win.h"
#include "state.h"

namespace pm::internal {
namespace {

constexpr const char* kKeepsFocus = "pmKeepsFocusOnClick";

bool KeepsFocus(const QWidget* pressed) {
  for (const QWidget* w = pressed; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (w->property(kKeepsFocus).toBool()) return true;
  return false;
}

class FocusKeeper : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    // The window hears the press before Qt moves the focus, the widget after.
    if (o->isWindowType()) {
      before_ = QApplication::focusWidget();
      return false;
    }
    auto* pressed = qobject_cast<QWidget*>(o);
    QPointer<QWidget> before = before_;
    before_ = nullptr;
    if (pressed && before && QApplication::focusWidget() != before && before->isVisible() && before->isEnabled() &&
        KeepsFocus(pressed))
      before->setFocus(Qt::OtherFocusReason);
    return false;
  }

 private:
  QPointer<QWidget> before_;
};

}  // namespace

void KeepFocusOnClick(QWidget* widget, bool keep) {
  static FocusKeeper* keeper = [] {
    auto* k = new FocusKeeper;
    qApp->installEventFilter(k);
    return k;
  }();
  (void)keeper;
  widget->setProperty(kKeepsFocus, keep);
}

}  // namespace pm::internal

using namespace pm::internal;

BOOL PmSetClickFocus(HWND hwnd, BOOL fTakesFocus) {
  Window* w = Find(hwnd);
  if (!w || IsDesktop(hwnd) || !w->widget) return FALSE;
  KeepFocusOnClick(w->widget, !fTakesFocus);
  return TRUE;
}
