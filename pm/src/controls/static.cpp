// WC_STATIC: text with the DT_ alignments, group boxes and icons. Text and group
// boxes let the mouse (and dragged files) through to the window below, as PM's
// statics do; an icon is a window of its own that can take drops.
#include <QGroupBox>
#include <QLabel>

#include "controls/control_support.h"
#include "pm/controls.h"
#include "pm/gpi.h"
#include "pm/internal/images.h"

namespace pm::controls {
namespace {

Qt::Alignment AlignmentOf(ULONG style) {
  Qt::Alignment a = Qt::AlignLeft;
  if (style & DT_CENTER)
    a = Qt::AlignHCenter;
  else if (style & DT_RIGHT)
    a = Qt::AlignRight;
  if (style & DT_VCENTER)
    a |= Qt::AlignVCenter;
  else if (style & DT_BOTTOM)
    a |= Qt::AlignBottom;
  else
    a |= Qt::AlignTop;
  return a;
}

class StaticControl : public Control {
 public:
  StaticControl(Window& w, const CREATESTRUCT& cs) : kind_(cs.flStyle & SS_KINDMASK) {
    if (kind_ == SS_GROUPBOX) {
      group_ = new QGroupBox;
      group_->setTitle(MnemonicText(w.text));
      group_->setAttribute(Qt::WA_TransparentForMouseEvents);
      return;
    }
    label_ = new QLabel;
    label_->setTextFormat(Qt::PlainText);
    if (kind_ == SS_ICON || kind_ == SS_BITMAP) {
      label_->setAlignment(Qt::AlignCenter);
      if (kind_ == SS_ICON) {
        // An icon box is as big as an icon, whatever the template says.
        w.cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
        w.cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
      }
      return;
    }
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAlignment(AlignmentOf(cs.flStyle));
    label_->setWordWrap((cs.flStyle & DT_WORDBREAK) != 0);
    ShowText(w);
  }

  QWidget* Widget() override { return group_ ? static_cast<QWidget*>(group_) : label_; }

  void TextChanged(Window& w) override {
    if (group_)
      group_->setTitle(MnemonicText(w.text));
    else if (kind_ == SS_TEXT)
      ShowText(w);
  }

  // A static fills its background once it is given a colour, as PM's statics do.
  void PresParamChanged(Window&, ULONG id) override {
    if (id == PP_BACKGROUNDCOLOR || id == PP_BACKGROUNDCOLORINDEX) Widget()->setAutoFillBackground(true);
  }

  LHANDLE Handle() const { return handle_; }
  void SetHandle(LHANDLE h) {
    handle_ = h;
    if (!label_ || kind_ == SS_TEXT) return;
    const int size = kind_ == SS_ICON ? WinQuerySysValue(HWND_DESKTOP, SV_CXICON) : 0;
    label_->setPixmap(h ? pm::internal::PixmapOf(h, size) : QPixmap());
  }
  bool IsText() const { return kind_ == SS_TEXT; }

 private:
  // A "~" marks the mnemonic that moves the focus to the next control; until a
  // dialog pairs the label with that control, the text shows without it.
  void ShowText(Window& w) {
    text_ = w.text;
    std::string shown;
    shown.reserve(w.text.size());
    bool marked = false;
    for (char c : w.text) {
      if (c == '~' && !marked) {
        marked = true;
        continue;
      }
      shown += c;
    }
    hasMnemonic_ = marked;
    if (marked && label_->buddy())
      label_->setText(MnemonicText(text_));
    else
      label_->setText(pm::internal::ToQt(shown));
  }

 public:
  void PairWith(QWidget* buddy) {
    if (!label_ || !IsText() || !hasMnemonic_ || !buddy) return;
    label_->setBuddy(buddy);
    label_->setText(MnemonicText(text_));
  }

 private:
  std::string text_;
  ULONG kind_;
  QLabel* label_ = nullptr;
  QGroupBox* group_ = nullptr;
  LHANDLE handle_ = 0;
  bool hasMnemonic_ = false;
};

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  StaticControl* s = ControlOf<StaticControl>(hwnd);
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case SM_SETHANDLE: s->SetHandle(reinterpret_cast<LHANDLE>(mp1)); return MRFROMLONG(TRUE);
    case SM_QUERYHANDLE: return reinterpret_cast<MRESULT>(s->Handle());
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void PairMnemonic(HWND hwndStatic, QWidget* buddy) {
  if (StaticControl* s = ControlOf<StaticControl>(hwndStatic)) s->PairWith(buddy);
}

}  // namespace pm::controls

namespace pm::internal {
void RegisterStaticClass() {
  pm::controls::RegisterControlClass<pm::controls::StaticControl>(WC_STATIC, pm::controls::StaticProc);
}
}  // namespace pm::internal
