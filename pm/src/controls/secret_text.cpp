#include "controls/secret_text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <memory>
#include <set>

#include "controls/control_support.h"
#include "pm/controls.h"
#include "pm/internal/secret_clipboard.h"

namespace pm::controls {
namespace {

// The safety net under the source guard: any way the widget still puts its selection on
// PRIMARY (keys, triple clicks, what a later Qt adds) is undone before the event returns
// to the event loop, so no other client can ever ask for it. What the program itself had
// on PRIMARY comes back; another client's selection was already dropped by the X server
// the moment the widget took it, so PRIMARY is left empty then.
class PrimaryKeeper {
 public:
  PrimaryKeeper() : clipboard_(QApplication::clipboard()) {
    if (!clipboard_->supportsSelection()) return;
    if (clipboard_->ownsSelection()) {
      if (const QMimeData* now = clipboard_->mimeData(QClipboard::Selection)) {
        before_ = std::make_unique<QMimeData>();
        for (const QString& format : now->formats()) before_->setData(format, now->data(format));
      }
    }
    watch_ = QObject::connect(clipboard_, &QClipboard::selectionChanged, [this] { changed_ = true; });
  }
  ~PrimaryKeeper() {
    QObject::disconnect(watch_);
    if (!changed_) return;
    if (before_)
      clipboard_->setMimeData(before_.release(), QClipboard::Selection);
    else
      clipboard_->clear(QClipboard::Selection);
  }
  PrimaryKeeper(const PrimaryKeeper&) = delete;
  PrimaryKeeper& operator=(const PrimaryKeeper&) = delete;

 private:
  QClipboard* clipboard_;
  std::unique_ptr<QMimeData> before_;
  QMetaObject::Connection watch_;
  bool changed_ = false;
};

bool IsCopyOrCut(QEvent* event, bool* cut) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  *cut = key->matches(QKeySequence::Cut);
  return *cut || key->matches(QKeySequence::Copy);
}

}  // namespace

bool SecretText::CopyOrCut(QEvent* event) {
  bool cut = false;
  if (!IsCopyOrCut(event, &cut)) return false;
  event->accept();
  if (event->type() == QEvent::ShortcutOverride) return true;  // the key comes to the widget
  if (!HasSelection()) return true;
  // The user asked for it, so it goes to CLIPBOARD, but as the program's own copies of
  // passwords do: marked for clipboard managers, and taken off again after the delay.
  QString selected = SelectedText();
  pm::internal::PutTextOnClipboard(selected, true);
  pm::internal::WipeUnshared(selected);
  if (cut && !ReadOnly()) RemoveSelectedText();
  return true;
}

bool SecretText::Guarded(QEvent* event, const std::function<bool()>& handle) {
  if (!secret_) return handle();
  if (CopyOrCut(event)) return true;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::FocusOut: break;
    default: return handle();
  }
  PrimaryKeeper keeper;
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  const bool left = (press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (press && left)
    pressedInSelection_ =
        HasSelection() && InSelection(static_cast<QMouseEvent*>(event)->position().toPoint());
  // At the source: the widget exports its selection when the left button comes up, so it
  // finds none selected then and the selection is given back afterwards. A release over
  // the selection it was pressed in unselects it (or ends a drag): left to the widget.
  if (!release || !left || pressedInSelection_ || !HasSelection()) return handle();
  const Span span = TakeSelection();
  const bool handled = handle();
  if (!HasSelection()) PutSelection(span);
  return handled;
}

}  // namespace pm::controls

namespace {
// Containers marked for the in-place edit they are beginning.
std::set<HWND>& MarkedContainers() {
  static std::set<HWND> marked;
  return marked;
}
}  // namespace

BOOL PmSetSecretText(HWND hwnd, BOOL secret) {
  pm::internal::Window* w = pm::internal::Find(hwnd);
  if (!w) return FALSE;
  if (auto* text = dynamic_cast<pm::controls::SecretText*>(w->widget)) {
    text->SetSecret(secret != FALSE);
    return TRUE;
  }
  if (secret)
    MarkedContainers().insert(hwnd);
  else
    MarkedContainers().erase(hwnd);
  return TRUE;
}

BOOL PmQuerySecretText(HWND hwnd) {
  pm::internal::Window* w = pm::internal::Find(hwnd);
  if (!w) return FALSE;
  if (auto* text = dynamic_cast<pm::controls::SecretText*>(w->widget)) return text->Secret() ? TRUE : FALSE;
  return MarkedContainers().count(hwnd) ? TRUE : FALSE;
}
