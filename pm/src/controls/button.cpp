// WC_BUTTON: push buttons (text or bitmap) and auto check boxes. A push button's
// click is posted to the owner as WM_COMMAND; a check box's as WM_CONTROL BN_CLICKED.
#include <QCheckBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls/control_classes.h"
#include "controls/control_support.h"
#include "pm/controls.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"

namespace pm::controls {
namespace {

// As in PM, a click anywhere on the check box window counts, not only on its text.
class WholeCheckBox : public QCheckBox {
 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class ButtonControl : public Control {
 public:
  ButtonControl(Window& w, const CREATESTRUCT& cs) : hwnd_(w.hwnd) {
    const ULONG kind = cs.flStyle & BS_PRIMARYSTYLES;
    if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
      box_ = new WholeCheckBox;
      box_->setText(MnemonicText(w.text));
      // A plain check box only reports the click; its owner sets the state.
      const bool automatic = kind == BS_AUTOCHECKBOX;
      QObject::connect(box_, &QCheckBox::clicked, [this, automatic] {
        if (!automatic) {
          const QSignalBlocker quiet(box_);
          box_->setChecked(!box_->isChecked());
        }
        pm::internal::NotifyOwner(hwnd_, BN_CLICKED, MPFROMHWND(hwnd_));
      });
      return;
    }
    push_ = new QPushButton;
    push_->setAutoDefault(false);
    push_->setDefault((cs.flStyle & BS_DEFAULT) != 0);
    // A button a click leaves without the focus (a toolbar's) is reached by Tab only as a
    // tab stop.
    if (cs.flStyle & BS_NOPOINTERFOCUS) {
      push_->setFocusPolicy((cs.flStyle & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
      pm::internal::KeepFocusOnClick(push_);
    }
    bitmap_ = (cs.flStyle & BS_BITMAP) != 0;
    autosize_ = (cs.flStyle & BS_AUTOSIZE) != 0;
    ShowText(w);
    if (bitmap_ && (cs.flStyle & BS_AUTOSIZE) && (w.cx <= 0 || w.cy <= 0)) {
      const QSize natural = push_->sizeHint();
      w.cx = natural.width();
      w.cy = natural.height();
    }
    QObject::connect(push_, &QPushButton::clicked,
                     [h = hwnd_] { pm::internal::PostCommandToOwner(h, CMDSRC_PUSHBUTTON); });
  }

  QWidget* Widget() override { return box_ ? static_cast<QWidget*>(box_) : push_; }

  void TextChanged(Window& w) override {
    if (box_) {
      box_->setText(MnemonicText(w.text));
      return;
    }
    // A bitmap button that took its size from its picture takes the new one's.
    const bool resize = bitmap_ && autosize_;
    ShowText(w, !resize);
    if (resize) {
      const QSize natural = push_->sizeHint();
      if (natural.width() != w.cx || natural.height() != w.cy)
        WinSetWindowPos(hwnd_, 0, 0, 0, natural.width(), natural.height(), SWP_SIZE);
    }
  }

  bool IsCheckBox() const { return box_ != nullptr; }
  bool Checked() const { return box_ && box_->isChecked(); }
  void SetChecked(bool on) {
    if (box_) box_->setChecked(on);
  }
  void Click() {
    if (box_)
      box_->click();
    else
      push_->click();
  }
  void SetDefault(bool on) {
    if (push_) push_->setDefault(on);
  }

 private:
  // A bitmap button shows bitmap n for the text "#n", fitted inside the button
  // when the button is smaller than the bitmap; "#n\tText" shows the text under it.
  void ShowText(Window& w, bool fit = true) {
    ULONG id = 0;
    const std::size_t tab = w.text.find('\t');
    const std::string name = w.text.substr(0, tab);
    if (bitmap_ && BitmapName(name, id)) {
      QPixmap pix = pm::internal::BitmapResource(id);
      if (tab != std::string::npos) pix = WithTextUnder(pix, pm::internal::ToQt(w.text.substr(tab + 1)));
      push_->setText(QString());
      push_->setIcon(QIcon(pix));
      QSize size = pix.size();
      if (fit && w.cx > 0 && w.cy > 0) {
        const QSize room(std::max(8, static_cast<int>(w.cx) - 8), std::max(8, static_cast<int>(w.cy) - 8));
        if (size.width() > room.width() || size.height() > room.height())
          size.scale(room, Qt::KeepAspectRatio);
      }
      push_->setIconSize(size);
      return;
    }
    push_->setIcon(QIcon());
    push_->setText(MnemonicText(w.text));
  }

  QPixmap WithTextUnder(const QPixmap& picture, const QString& text) const {
    const QFontMetrics metrics(push_->font());
    const qreal ratio = picture.devicePixelRatio();
    const QSize logical = picture.deviceIndependentSize().toSize();
    const int width = std::max(logical.width(), metrics.horizontalAdvance(text));
    const int height = logical.height() + 2 + metrics.height();
    QPixmap both(QSize(width, height) * ratio);
    both.setDevicePixelRatio(ratio);
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawPixmap((width - logical.width()) / 2, 0, picture);
    p.setFont(push_->font());
    p.setPen(push_->palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, logical.height() + 2, width, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    return both;
  }

  HWND hwnd_;
  QPushButton* push_ = nullptr;
  QCheckBox* box_ = nullptr;
  bool bitmap_ = false;
  bool autosize_ = false;
};

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ButtonControl* b = ControlOf<ButtonControl>(hwnd);
  if (!b) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case BM_QUERYCHECK: return MRFROMSHORT(b->Checked() ? 1 : 0);
    case BM_SETCHECK: {
      const bool was = b->Checked();
      b->SetChecked(SHORT1FROMMP(mp1) != 0);
      return MRFROMSHORT(was ? 1 : 0);
    }
    case BM_CLICK: b->Click(); return nullptr;
    case BM_SETDEFAULT:
      b->SetDefault(SHORT1FROMMP(mp1) != 0);
      WinSetWindowBits(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? BS_DEFAULT : 0, BS_DEFAULT);
      return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

bool IsPushButton(HWND hwnd) {
  ButtonControl* b = ControlOf<ButtonControl>(hwnd);
  return b && !b->IsCheckBox();
}

}  // namespace pm::controls

namespace pm::internal {
void RegisterButtonClass() {
  pm::controls::RegisterControlClass<pm::controls::ButtonControl>(WC_BUTTON, pm::controls::ButtonProc);
}
}  // namespace pm::internal
