// WC_MLE: multi-line text, as the container's in-place editor uses it.
#include <QPlainTextEdit>

#include "pm/accel.h"
#include "controls/control_support.h"
#include "controls/secret_text.h"
#include "pm/controls.h"

namespace pm::controls {
namespace {

// Lends SecretText the editor's selection through the overrides below. Both event entry points
// pass through Guarded, with Qt's own handling as the callable.
class GuardedPlainTextEdit : public QPlainTextEdit, public SecretText {
 protected:
  bool event(QEvent* e) override {
    return Guarded(e, [this, e] { return QPlainTextEdit::event(e); });
  }
  // The mouse comes to the viewport.
  bool viewportEvent(QEvent* e) override {
    return Guarded(e, [this, e] { return QPlainTextEdit::viewportEvent(e); });
  }
  // The end is exclusive: with characters 3 to 7 selected, positions 3 to 6 are inside and 7 is
  // not.
  bool InSelection(const QPoint& at) const override {
    const int pos = cursorForPosition(at).position();
    return pos >= textCursor().selectionStart() && pos < textCursor().selectionEnd();
  }
  // Anchor and position are kept apart, not as start and end, so that PutSelection can restore the
  // direction too. They are read before clearSelection, which moves the anchor to the position.
  // textCursor() returns a copy, so the change shows only after setTextCursor.
  Span TakeSelection() override {
    QTextCursor cursor = textCursor();
    const Span span{cursor.anchor(), cursor.position()};
    cursor.clearSelection();
    setTextCursor(cursor);
    return span;
  }
  void PutSelection(Span span) override {
    QTextCursor cursor = textCursor();
    // The first setPosition moves both ends, the second only the cursor: a span of anchor 7 and
    // position 3 selects 3 to 7 with the cursor at 3.
    cursor.setPosition(span.anchor);
    cursor.setPosition(span.position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
  }
  bool HasSelection() const override { return textCursor().hasSelection(); }
  QString SelectedText() const override {
    // QTextCursor marks line ends with U+2029.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  }
  // Works on a copy of the cursor, but the removal edits the shared document, so nothing has to be
  // set back.
  void RemoveSelectedText() override { textCursor().removeSelectedText(); }
  bool ReadOnly() const override { return isReadOnly(); }
};

class MleControl : public Control {
 public:
  MleControl(Window& w, const CREATESTRUCT& cs) : hwnd_(w.hwnd) {
    edit_ = new GuardedPlainTextEdit;
    edit_->setLineWrapMode((cs.flStyle & MLS_WORDWRAP) ? QPlainTextEdit::WidgetWidth
                                                       : QPlainTextEdit::NoWrap);
    edit_->setReadOnly((cs.flStyle & MLS_READONLY) != 0);
    edit_->setFrameShape((cs.flStyle & MLS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    edit_->setVerticalScrollBarPolicy((cs.flStyle & MLS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    edit_->setHorizontalScrollBarPolicy((cs.flStyle & MLS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of putting a tab character into the text.
    edit_->setTabChangesFocus(true);
    // The mouse on a text field is the field's; it does not go on to the window below.
    edit_->setAttribute(Qt::WA_NoMousePropagation);
    // Set before textChanged is connected, so the initial text neither counts as a change nor
    // notifies the owner.
    edit_->setPlainText(pm::internal::ToQt(w.text));
    pm::internal::TranslateInput(w.hwnd, edit_->viewport());
    QObject::connect(edit_, &QPlainTextEdit::textChanged, [this] {
      // Past the limit the edit is taken back as a whole.
      if (limit_ >= 0 && edit_->toPlainText().toUtf8().size() > limit_) {
        edit_->undo();
        return;
      }
      changed_ = true;
      pm::internal::NotifyOwner(hwnd_, MLN_CHANGE, MPFROMHWND(hwnd_));
    });
  }

  QWidget* Widget() override { return edit_; }

  void TextChanged(Window& w) override {
    const QString text = pm::internal::ToQt(w.text);
    // Setting an equal text would still reset the cursor and the undo history and emit
    // textChanged, so it is skipped.
    if (text != edit_->toPlainText()) edit_->setPlainText(text);
  }

  bool QueryText(Window&, std::string& text) override {
    text = pm::internal::FromQt(edit_->toPlainText());
    return true;
  }

  // Does not look at the text already there; the limit is next compared when the text changes.
  void SetLimit(LONG bytes) { limit_ = bytes; }
  // Reading clears the flag, so a second query answers false until another change comes.
  bool TakeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }
  void SetReadOnly(bool on) { edit_->setReadOnly(on); }
  // Counts UTF-8 bytes as the limit does, a line end as one: "a", a line end and "é" make 4.
  LONG Length() const { return static_cast<LONG>(edit_->toPlainText().toUtf8().size()); }

 private:
  HWND hwnd_;
  QPlainTextEdit* edit_;
  // In UTF-8 bytes; a negative value means no limit.
  LONG limit_ = -1;
  bool changed_ = false;
};

// Without an MleControl behind the window there is nothing to ask, so even the MLM messages get
// the default handling.
MRESULT EXPENTRY MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MleControl* m = ControlOf<MleControl>(hwnd);
  if (!m) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case MLM_SETTEXTLIMIT: m->SetLimit(static_cast<LONG>(LONGFROMMP(mp1))); return MRFROMLONG(TRUE);
    case MLM_QUERYCHANGED: return MRFROMLONG(m->TakeChanged() ? TRUE : FALSE);
    case MLM_SETREADONLY: m->SetReadOnly(SHORT1FROMMP(mp1) != 0); return MRFROMLONG(TRUE);
    case MLM_QUERYTEXTLENGTH: return MRFROMLONG(m->Length());
    default: return TextFieldDefault(hwnd, msg, mp1, mp2);
  }
}

}  // namespace
}  // namespace pm::controls

namespace pm::internal {
void RegisterMleClass() {
  pm::controls::RegisterControlClass<pm::controls::MleControl>(WC_MLE, pm::controls::MleProc);
}
}  // namespace pm::internal
