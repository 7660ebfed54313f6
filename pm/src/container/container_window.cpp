// WC_CONTAINER: the window class over pm::cnr::Container.
#include "container_window.h"

#include "container_control.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"
#include "pm/internal/qt_wipe.h"
#include "pm/internal/system_classes.h"
#include "pm/internal/window.h"
#include "pm/pm.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>

namespace pm::internal {
namespace {

class ContainerControl : public Control {
 public:
  ContainerControl(Window& w, const CREATESTRUCT& cs)
      : hwnd_(w.hwnd), cnr_(nullptr, cs.flStyle, [hwnd = w.hwnd](USHORT code, PVOID data) {
          return NotifyOwner(hwnd, code, MPFROMP(data));
        }) {
    cnr_.SetWindow(w.hwnd);
    cnr_.SetIconSource([](HPOINTER icon, int size) { return PixmapOf(icon, size); });
    cnr_.SetEditorFactory([this](const QString& text, const QRect& place) { return OpenEditor(text, place); },
                          [this] { CloseEditor(); });
    // A subclass of the container sees the mouse and keys on its views first.
    for (QAbstractItemView* view : cnr_.Widget()->findChildren<QAbstractItemView*>()) {
      TranslateInput(w.hwnd, view);
      TranslateInput(w.hwnd, view->viewport());
    }
  }

  ~ContainerControl() override;

  QWidget* Widget() override { return cnr_.Widget(); }
  cnr::Container& Cnr() { return cnr_; }

 private:
  // The editor is the container's child CID_MLE while the edit lasts, so that the owner
  // can read it during CN_ENDEDIT.
  QPlainTextEdit* OpenEditor(const QString& text, const QRect& place) {
    CloseEditor();
    Window* w = Find(hwnd_);
    if (!w || !w->widget) return nullptr;
    const LONG height = w->widget->height();
    std::string bytes = FromQt(text);
    editor_ =
        WinCreateWindow(hwnd_, WC_MLE, bytes.c_str(), MLS_BORDER, place.left(), height - place.bottom() - 1,
                        place.width(), place.height(), hwnd_, HWND_TOP, CID_MLE, nullptr, nullptr);
    WipeWhole(bytes);  // the text edited may be a password
    Window* mle = Find(editor_);
    auto* edit = mle ? qobject_cast<QPlainTextEdit*>(mle->widget) : nullptr;
    if (!edit) {
      if (editor_) WinDestroyWindow(editor_);
      editor_ = 0;
      return nullptr;
    }
    // The owner marked this edit as a secret's in CN_BEGINEDIT; the next edit is its own.
    if (PmQuerySecretText(hwnd_)) {
      PmSetSecretText(editor_, TRUE);
      PmSetSecretText(hwnd_, FALSE);
    }
    WinShowWindow(editor_, TRUE);
    return edit;
  }

  void CloseEditor() {
    if (!editor_) return;
    HWND mle = editor_;
    editor_ = 0;
    WinDestroyWindow(mle);
  }

  HWND hwnd_;
  cnr::Container cnr_;
  HWND editor_ = 0;
};

WindowClass* g_class = nullptr;

ContainerControl* ControlOf(Window* w) {
  // Every window of the class has this control; a window of another class has not.
  return w && w->cls == g_class ? static_cast<ContainerControl*>(w->control.get()) : nullptr;
}

// The container that had the last message: a page is filled with one message per
// record, so the lookup is saved while they come.
struct LastTarget {
  HWND hwnd = 0;
  ContainerControl* control = nullptr;
} g_last;

ContainerControl* Target(HWND hwnd) {
  if (hwnd != g_last.hwnd || !g_last.control) g_last = {hwnd, ControlOf(Find(hwnd))};
  return g_last.control;
}

ContainerControl::~ContainerControl() {
  if (g_last.control == this) g_last = {};
  CloseEditor();
}

MRESULT EXPENTRY ContainerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (ContainerControl* c = Target(hwnd)) {
    bool handled = false;
    MRESULT result = c->Cnr().Message(msg, mp1, mp2, &handled);
    if (handled) return result;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void RegisterContainerClass() {
  WindowClass cls;
  cls.name = ClassKey(WC_CONTAINER);
  cls.proc = ContainerProc;
  cls.cbWindowData = 8;
  cls.factory = [](Window& w, const CREATESTRUCT& cs) -> std::unique_ptr<Control> {
    return std::make_unique<ContainerControl>(w, cs);
  };
  g_class = RegisterClass(std::move(cls));
}

}  // namespace pm::internal

namespace pm::cnr {

Container* ContainerOf(HWND hwnd) {
  internal::ContainerControl* c = internal::ControlOf(internal::Find(hwnd));
  return c ? &c->Cnr() : nullptr;
}

}  // namespace pm::cnr
