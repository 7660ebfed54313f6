// WC_ENTRYFIELD: one line of text. The text limit counts bytes of the text as the
// program reads it; typing or pasting past it is refused as a whole, never cut.
#include <QLineEdit>
#include <QValidator>

#include "pm/accel.h"
#include "controls/entryfield.h"
#include "controls/secret_text.h"
#include "pm/internal/qt_wipe.h"

namespace pm::controls {
namespace {

class ByteLimit : public QValidator {
 public:
  explicit ByteLimit(QObject* parent) : QValidator(parent) {}
  int limit = kEntryFieldDefaultLimit;
  State validate(QString& input, int&) const override { return Utf8Size(input) <= limit ? Acceptable : Invalid; }

 private:
  // Counted, not converted: a converted copy of a password would be left behind.
  static qsizetype Utf8Size(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        bytes += 4;
        ++i;
      } else {
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
      }
    }
    return bytes;
  }
};

class GuardedLineEdit : public QLineEdit, public SecretText {
 protected:
  bool event(QEvent* e) override {
    return Guarded(e, [this, e] { return QLineEdit::event(e); });
  }
  bool InSelection(const QPoint& at) const override {
    const int pos = const_cast<GuardedLineEdit*>(this)->cursorPositionAt(at);  // not const in Qt
    return pos >= selectionStart() && pos < selectionEnd();
  }
  Span TakeSelection() override {
    const Span span{cursorPosition() == selectionStart() ? selectionEnd() : selectionStart(),
                    cursorPosition()};
    deselect();
    return span;
  }
  void PutSelection(Span span) override { setSelection(span.anchor, span.position - span.anchor); }
  bool HasSelection() const override { return hasSelectedText(); }
  QString SelectedText() const override { return selectedText(); }
  void RemoveSelectedText() override { del(); }
  bool ReadOnly() const override { return isReadOnly(); }
};

class LineEditField : public EntryField {
 public:
  LineEditField(Window& w, const CREATESTRUCT& cs) : EntryField(w.hwnd) {
    edit_ = new GuardedLineEdit;
    limit_ = new ByteLimit(edit_);
    edit_->setValidator(limit_);
    edit_->setFrame(true);
    // The mouse on a text field is the field's; it does not go on to the window below.
    edit_->setAttribute(Qt::WA_NoMousePropagation);
    edit_->setReadOnly((cs.flStyle & ES_READONLY) != 0);
    if (cs.flStyle & ES_RIGHT)
      edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (cs.flStyle & ES_CENTER)
      edit_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    edit_->setText(pm::internal::ToQt(w.text));
    edit_->setCursorPosition(0);
    QObject::connect(edit_, &QLineEdit::textChanged, [this] { Changed(); });
  }

  QWidget* Widget() override { return edit_; }

  void TextChanged(Window& w) override {
    // The program's own text is taken whole, even past the limit.
    const QString text = pm::internal::ToQt(w.text);
    if (text == edit_->text()) return;
    // A secret's old text would go back to the heap as it was: it is overwritten first,
    // in the widget's own buffers, its text and the copy its layout shows.
    if (edit_->Secret()) {
      pm::internal::WipeShared(edit_->text());
      pm::internal::WipeShared(edit_->displayText());
    }
    edit_->setText(text);
    edit_->setCursorPosition(0);  // a long text shows from its beginning
  }

  bool QueryText(Window&, std::string& text) override {
    text = pm::internal::FromQt(edit_->text());
    return true;
  }

  void SetLimit(int bytes) override { limit_->limit = bytes < 0 ? 0 : bytes; }
  void SetReadOnly(bool on) override { edit_->setReadOnly(on); }
  void Select(int first, int last) override { edit_->setSelection(first, last - first); }
  void SetHint(const std::string& hint) override { edit_->setPlaceholderText(pm::internal::ToQt(hint)); }

 private:
  GuardedLineEdit* edit_;
  ByteLimit* limit_;
};

std::unique_ptr<Control> MakeEntryField(Window& w, const CREATESTRUCT& cs) {
  // A passphrase never goes into a QLineEdit: it copies its text about and keeps it.
  if (cs.flStyle & ES_UNREADABLE) return MakeSecretField(w, cs);
  return std::make_unique<LineEditField>(w, cs);
}

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  EntryField* e = ControlOf<EntryField>(hwnd);
  if (!e) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case EM_SETTEXTLIMIT: e->SetLimit(SHORT1FROMMP(mp1)); return MRFROMLONG(TRUE);
    case EM_QUERYCHANGED: return MRFROMLONG(e->TakeChanged() ? TRUE : FALSE);
    case EM_SETREADONLY: e->SetReadOnly(SHORT1FROMMP(mp1) != 0); return MRFROMLONG(TRUE);
    case EM_SETSEL: e->Select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)); return MRFROMLONG(TRUE);
    case EM_SETHINTTEXT:
      e->SetHint(mp1 ? static_cast<PCSZ>(mp1) : "");
      return MRFROMLONG(TRUE);
    default: return TextFieldDefault(hwnd, msg, mp1, mp2);
  }
}

}  // namespace
}  // namespace pm::controls

namespace pm::internal {
void RegisterEntryFieldClass() {
  pm::controls::RegisterControlClass(WC_ENTRYFIELD, pm::controls::EntryFieldProc,
                                     pm::controls::MakeEntryField);
}
}  // namespace pm::internal
