// WC_CONTAINER: the window class over pm::cnr::Container.
#include "container_window.h"

#include "container_control.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"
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
      : hwnd_(w.hwnd),
        cnr_(nullptr, cs.flStyle,
             [hwnd = w.hwnd](USHORT code, PVOID data) { return NotifyOwner(hwnd, code, MPFROMP(data)); },
             false) {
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

  ~ContainerControl() override { CloseEditor(); }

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
    const std::string bytes = FromQt(text);
    editor_ = WinCreateWindow(hwnd_, WC_MLE, bytes.c_str(), 0, place.left(), height - place.bottom() - 1,
                              place.width(), place.height(), hwnd_, HWND_TOP, CID_MLE, nullptr, nullptr);
    Window* mle = Find(editor_);
    auto* edit = mle ? qobject_cast<QPlainTextEdit*>(mle->widget) : nullptr;
    if (!edit) {
      if (editor_) WinDestroyWindow(editor_);
      editor_ = 0;
      return nullptr;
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

MRESULT EXPENTRY ContainerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = Find(hwnd);
  if (auto* c = w ? dynamic_cast<ContainerControl*>(w->control.get()) : nullptr) {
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
  RegisterClass(std::move(cls));
}

}  // namespace pm::internal

namespace pm::cnr {

Container* ContainerOf(HWND hwnd) {
  internal::Window* w = internal::Find(hwnd);
  auto* c = w ? dynamic_cast<internal::ContainerControl*>(w->control.get()) : nullptr;
  return c ? &c->Cnr() : nullptr;
}

}  // namespace pm::cnr
