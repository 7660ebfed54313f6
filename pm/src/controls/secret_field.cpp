// The secret field: WC_ENTRYFIELD with ES_UNREADABLE, where people type passphrases.
// Its text lives in one block of its own, as large as the text limit, so typing never
// moves it; the block is wiped whenever the text is cleared, set anew or given up. The
// text leaves only into a caller's buffer: no undo history, no copy, cut or drag out, no
// toolkit menu, nothing for accessibility. One bullet shows per character.
#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <functional>

#include "controls/entryfield.h"
#include "runtime/system.h"

namespace pm::controls {
namespace {

// The room QLineEdit leaves between its frame and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A character one line of text can take: not a control character.
bool Printable(char32_t code) { return code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0); }

// The bytes of the text. The block grows only when the limit or the program's own text
// asks for more; every byte past the text is kept wiped, and the block is wiped whole
// before it goes back.
class SecretFieldBuffer {
 public:
  SecretFieldBuffer() { Reserve(kEntryFieldDefaultLimit); }
  SecretFieldBuffer(const SecretFieldBuffer&) = delete;
  SecretFieldBuffer& operator=(const SecretFieldBuffer&) = delete;
  ~SecretFieldBuffer() { Release(); }

  const char* Data() const { return data_.get(); }
  std::size_t Size() const { return size_; }

  void Reserve(std::size_t bytes) {
    if (bytes <= capacity_ && data_) return;
    auto block = std::make_unique<char[]>(std::max<std::size_t>(bytes, 1));
    if (size_) std::memcpy(block.get(), data_.get(), size_);
    if (data_) tn::WipeBeforeRelease(data_.get(), capacity_);
    data_ = std::move(block);
    capacity_ = std::max<std::size_t>(bytes, 1);
  }
  // Bytes [from, to) become the n bytes given, in place while they fit.
  void Replace(std::size_t from, std::size_t to, const char* bytes, std::size_t n) {
    const std::size_t size = size_ - (to - from) + n;
    if (size > capacity_) Reserve(size);
    if (to < size_) std::memmove(data_.get() + from + n, data_.get() + to, size_ - to);
    if (n) std::memcpy(data_.get() + from, bytes, n);
    if (size < size_) tn::WipeBeforeRelease(data_.get() + size, size_ - size);
    size_ = size;
  }
  void Assign(const char* bytes, std::size_t n) {
    Clear();
    Replace(0, 0, bytes, n);
  }
  void Clear() {
    if (size_) tn::WipeBeforeRelease(data_.get(), size_);
    size_ = 0;
  }
  void Release() {
    Clear();
    if (data_) tn::WipeBeforeRelease(data_.get(), capacity_);
    data_.reset();
    capacity_ = 0;
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

// Calls f with each code point of text that one line can take, in order.
template <class F>
void ForEachPrintable(const QString& text, F f) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      c = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
    if (Printable(c) && !QChar::isSurrogate(c)) f(c);
  }
}

// A UTF-8 copy of a typed or pasted text, its printable characters only, made in one
// block and wiped when it goes.
class TypedBytes {
 public:
  explicit TypedBytes(const QString& text) {
    bytes_.reserve(text.size() * 3);  // a UTF-16 unit takes at most three bytes
    ForEachPrintable(text, [this](char32_t c) {
      if (c < 0x80) {
        bytes_ += static_cast<char>(c);
      } else if (c < 0x800) {
        bytes_ += static_cast<char>(0xC0 | c >> 6);
        bytes_ += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        bytes_ += static_cast<char>(0xE0 | c >> 12);
        bytes_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes_ += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        bytes_ += static_cast<char>(0xF0 | c >> 18);
        bytes_ += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        bytes_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes_ += static_cast<char>(0x80 | (c & 0x3F));
      }
    });
  }
  TypedBytes(const TypedBytes&) = delete;
  TypedBytes& operator=(const TypedBytes&) = delete;
  ~TypedBytes() {
    if (!bytes_.isEmpty()) tn::WipeBeforeRelease(bytes_.data(), static_cast<std::size_t>(bytes_.size()));
  }
  const char* Data() const { return bytes_.constData(); }
  std::size_t Size() const { return static_cast<std::size_t>(bytes_.size()); }

 private:
  QByteArray bytes_;
};

class SecretFieldWidget final : public QWidget {
 public:
  explicit SecretFieldWidget(std::function<void()> changed) : changed_(std::move(changed)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled);  // dead keys and compose need it
    setAttribute(Qt::WA_KeyCompression, false);
    setAttribute(Qt::WA_MacShowFocusRect);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  // The program's own text, taken whole even past the limit.
  void SetText(const char* bytes, std::size_t n) {
    if (n == text_.Size() && (n == 0 || std::memcmp(bytes, text_.Data(), n) == 0)) return;
    text_.Assign(bytes, n);
    cursor_ = anchor_ = text_.Size();
    Edited();
  }
  LONG CopyOut(LONG cch, PCH buffer) const {
    return controls::CopyOut(text_.Data(), text_.Size(), cch, buffer);
  }
  LONG Length() const { return static_cast<LONG>(text_.Size()); }
  void SetLimit(int bytes) {
    limit_ = static_cast<std::size_t>(std::max(bytes, 0));
    text_.Reserve(limit_);
  }
  void SetReadOnly(bool on) {
    readOnly_ = on;
    update();
  }
  void Select(int first, int last) {
    anchor_ = ByteOfCharacter(first);
    cursor_ = ByteOfCharacter(last);
    update();
  }
  // The window goes: the text goes with it now, not when Qt deletes the widget.
  void Release() {
    text_.Release();
    cursor_ = anchor_ = 0;
  }

  QSize sizeHint() const override {
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    QStyleOptionFrame opt;
    InitFrame(&opt);
    const QSize text(fm.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                     fm.height() + std::max(2 * kVerticalMargin, fm.leading()));
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, this);
  }
  QSize minimumSizeHint() const override { return QSize(sizeHint().height(), sizeHint().height()); }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    switch (query) {
      case Qt::ImEnabled: return !readOnly_;
      case Qt::ImHints:
        return static_cast<int>(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase |
                                Qt::ImhNoPredictiveText);
      case Qt::ImCursorRectangle: return CursorRect();
      case Qt::ImFont: return font();
      // The text around the cursor is nobody's business.
      case Qt::ImSurroundingText:
      case Qt::ImCurrentSelection:
      case Qt::ImTextBeforeCursor:
      case Qt::ImTextAfterCursor: return QString();
      case Qt::ImCursorPosition:
      case Qt::ImAnchorPosition: return 0;
      default: return QWidget::inputMethodQuery(query);
    }
  }

 protected:
  bool event(QEvent* e) override {
    // Our editing keys are ours, not the shortcuts' of a window around the field.
    if (e->type() == QEvent::ShortcutOverride && Handles(static_cast<QKeyEvent*>(e))) {
      e->accept();
      return true;
    }
    return QWidget::event(e);
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (!Handles(e)) {
      // Enter, Escape and the rest go on to the dialog.
      e->ignore();
      return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->matches(QKeySequence::SelectAll)) {
      anchor_ = 0;
      MoveTo(text_.Size(), true);
    } else if (e->matches(QKeySequence::Paste)) {
      Paste();
    } else if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) ||
               e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
      // Nothing leaves a secret field, and it keeps no history.
    } else {
      switch (e->key()) {
        // Word steps would tell where the spaces are: Ctrl goes to the ends.
        case Qt::Key_Left:
          MoveTo(ctrl ? 0 : (HasSelection() && !shift ? SelectionStart() : Previous(cursor_)), shift);
          break;
        case Qt::Key_Right:
          MoveTo(ctrl ? text_.Size() : (HasSelection() && !shift ? SelectionEnd() : Next(cursor_)), shift);
          break;
        case Qt::Key_Home: MoveTo(0, shift); break;
        case Qt::Key_End: MoveTo(text_.Size(), shift); break;
        case Qt::Key_Backspace:
          if (HasSelection())
            Erase(SelectionStart(), SelectionEnd());
          else
            Erase(ctrl ? 0 : Previous(cursor_), cursor_);
          break;
        case Qt::Key_Delete:
          if (HasSelection())
            Erase(SelectionStart(), SelectionEnd());
          else
            Erase(cursor_, ctrl ? text_.Size() : Next(cursor_));
          break;
        default: {
          const TypedBytes typed(e->text());
          Insert(typed.Data(), typed.Size());
          break;
        }
      }
    }
    e->accept();
  }

  void inputMethodEvent(QInputMethodEvent* e) override {
    if (!e->commitString().isEmpty()) {
      const TypedBytes typed(e->commitString());
      Insert(typed.Data(), typed.Size());
    }
    e->accept();
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    MoveTo(PositionAt(e->position().x()), e->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (selecting_ && (e->buttons() & Qt::LeftButton)) MoveTo(PositionAt(e->position().x()), true);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) selecting_ = false;
  }
  // There are no words to pick: a double click takes all.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    anchor_ = 0;
    MoveTo(text_.Size(), true);
  }

  void focusInEvent(QFocusEvent* e) override {
    const Qt::FocusReason why = e->reason();
    if ((why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason) &&
        !HasSelection()) {
      anchor_ = 0;
      cursor_ = text_.Size();
    }
    Blink();
    QWidget::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    blink_.stop();
    cursorOn_ = false;
    selecting_ = false;
    update();
    QWidget::focusOutEvent(e);
  }
  void timerEvent(QTimerEvent* e) override {
    if (e->timerId() != blink_.timerId()) return QWidget::timerEvent(e);
    cursorOn_ = !cursorOn_;
    update();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionFrame opt;
    InitFrame(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect box = TextRect();
    p.setClipRect(box);
    ScrollToCursor();
    const QFontMetrics fm = fontMetrics();
    const qreal bullet = BulletWidth();
    const int count = Characters(0, text_.Size());
    const int top = box.top() + (box.height() - fm.height() + 1) / 2;
    const int baseline = top + fm.ascent();
    const QString bullets(count, Bullet());
    const int first = std::clamp(static_cast<int>(scroll_ / bullet), 0, count);
    const int last = std::clamp(static_cast<int>((scroll_ + box.width()) / bullet) + 1, 0, count);
    const int selFirst = std::clamp(Characters(0, SelectionStart()), first, last);
    const int selLast = std::clamp(Characters(0, SelectionEnd()), first, last);
    const QPalette& pal = palette();
    auto xOf = [&](int character) { return box.left() + character * bullet - scroll_; };
    p.setPen(pal.color(QPalette::Text));
    p.drawText(QPointF(xOf(first), baseline), bullets.mid(first, selFirst - first));
    p.drawText(QPointF(xOf(selLast), baseline), bullets.mid(selLast, last - selLast));
    if (selLast > selFirst) {
      p.fillRect(QRectF(xOf(selFirst), top, (selLast - selFirst) * bullet, fm.height()),
                 pal.brush(QPalette::Highlight));
      p.setPen(pal.color(QPalette::HighlightedText));
      p.drawText(QPointF(xOf(selFirst), baseline), bullets.mid(selFirst, selLast - selFirst));
    }
    if (hasFocus() && cursorOn_ && !readOnly_) p.fillRect(CursorRect(), pal.brush(QPalette::Text));
  }

 private:
  void InitFrame(QStyleOptionFrame* opt) const {
    opt->initFrom(this);
    opt->rect = rect();
    opt->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, opt, this);
    opt->midLineWidth = 0;
    opt->state |= QStyle::State_Sunken;
    if (readOnly_) opt->state |= QStyle::State_ReadOnly;
    opt->features = QStyleOptionFrame::None;
  }
  QRect TextRect() const {
    QStyleOptionFrame opt;
    InitFrame(&opt);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
        .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
  }
  QChar Bullet() const {
    QStyleOptionFrame opt;
    InitFrame(&opt);
    return QChar(
        static_cast<char16_t>(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, this)));
  }
  qreal BulletWidth() const { return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(Bullet())); }
  QRect CursorRect() const {
    const QRect box = TextRect();
    const QFontMetrics fm = fontMetrics();
    const int x = box.left() + qRound(Characters(0, cursor_) * BulletWidth() - scroll_);
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    return QRect(x, box.top() + (box.height() - fm.height() + 1) / 2, width, fm.height());
  }
  // The text scrolls sideways as little as keeps the cursor in the box.
  void ScrollToCursor() {
    const int width = TextRect().width();
    const qreal bullet = BulletWidth();
    const qreal at = Characters(0, cursor_) * bullet;
    const qreal all = Characters(0, text_.Size()) * bullet;
    if (at - scroll_ > width - 1) scroll_ = at - width + 1;
    if (at < scroll_) scroll_ = at;
    scroll_ = std::clamp<qreal>(scroll_, 0, std::max<qreal>(0, all - width + 1));
  }

  // Positions are byte offsets at the start of a character (or at the end).
  bool Starts(std::size_t pos) const { return pos == 0 || !ContinuationByte(text_.Data()[pos]); }
  std::size_t Next(std::size_t pos) const {
    if (pos >= text_.Size()) return text_.Size();
    do ++pos;
    while (pos < text_.Size() && !Starts(pos));
    return pos;
  }
  std::size_t Previous(std::size_t pos) const {
    if (pos == 0) return 0;
    do --pos;
    while (!Starts(pos));
    return pos;
  }
  int Characters(std::size_t from, std::size_t to) const {
    int n = 0;
    for (std::size_t i = from; i < to; ++i) n += Starts(i) ? 1 : 0;
    return n;
  }
  std::size_t ByteOfCharacter(int index) const {
    std::size_t pos = 0;
    for (int i = 0; i < index && pos < text_.Size(); ++i) pos = Next(pos);
    return pos;
  }
  std::size_t PositionAt(qreal x) const {
    const qreal bullet = BulletWidth();
    const int index = static_cast<int>((x - TextRect().left() + scroll_ + bullet / 2) / bullet);
    return ByteOfCharacter(std::max(0, index));
  }

  bool HasSelection() const { return cursor_ != anchor_; }
  std::size_t SelectionStart() const { return std::min(cursor_, anchor_); }
  std::size_t SelectionEnd() const { return std::max(cursor_, anchor_); }

  // The keys the field acts on; all others are left to the dialog around it.
  bool Handles(QKeyEvent* e) const {
    if (e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Paste) ||
        e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) ||
        e->matches(QKeySequence::Redo))
      return true;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Backspace:
      case Qt::Key_Delete: return !(mods & (Qt::AltModifier | Qt::MetaModifier));
      default: break;
    }
    // AltGr's characters are typed; other chords are the dialog's (mnemonics).
    if (!pm::internal::TypesItsText(*e)) return false;
    bool printable = false;
    ForEachPrintable(e->text(), [&](char32_t) { printable = true; });
    return printable;
  }

  void MoveTo(std::size_t pos, bool select) {
    cursor_ = pos;
    if (!select) anchor_ = pos;
    Blink();
  }
  // Typed or pasted text takes the selection's place, whole or not at all.
  void Insert(const char* bytes, std::size_t n) {
    if (readOnly_ || (n == 0 && !HasSelection())) return;
    const std::size_t from = SelectionStart(), to = SelectionEnd();
    if (text_.Size() - (to - from) + n > limit_) return;
    text_.Replace(from, to, bytes, n);
    cursor_ = anchor_ = from + n;
    Edited();
  }
  void Erase(std::size_t from, std::size_t to) {
    if (readOnly_ || from >= to) return;
    text_.Replace(from, to, nullptr, 0);
    cursor_ = anchor_ = from;
    Edited();
  }
  void Paste() {
    if (readOnly_) return;
    const TypedBytes pasted(QGuiApplication::clipboard()->text());
    if (pasted.Size()) Insert(pasted.Data(), pasted.Size());
  }
  void Edited() {
    Blink();
    if (changed_) changed_();
  }
  // After every move and edit the cursor shows at once.
  void Blink() {
    cursorOn_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
      blink_.start(flash / 2, this);
    else
      blink_.stop();
    update();
  }

  std::function<void()> changed_;
  SecretFieldBuffer text_;
  std::size_t limit_ = kEntryFieldDefaultLimit;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  qreal scroll_ = 0;
  bool readOnly_ = false;
  bool selecting_ = false;
  bool cursorOn_ = false;
  QBasicTimer blink_;
};

class SecretFieldControl final : public EntryField {
 public:
  SecretFieldControl(Window& w, const CREATESTRUCT& cs) : EntryField(w.hwnd) {
    const HWND hwnd = w.hwnd;
    // The widget may outlive the window by a moment (Qt deletes it later).
    field_ = new SecretFieldWidget([hwnd] {
      if (auto* self = ControlOf<SecretFieldControl>(hwnd)) self->Changed();
    });
    field_->setAttribute(Qt::WA_NoMousePropagation);
    field_->SetReadOnly((cs.flStyle & ES_READONLY) != 0);
    TakeText(w);
  }
  ~SecretFieldControl() override {
    if (field_) field_->Release();
  }

  QWidget* Widget() override { return field_; }
  void TextChanged(Window& w) override { TakeText(w); }
  LONG CopyTextOut(LONG cch, PCH buffer) override { return field_ ? field_->CopyOut(cch, buffer) : -1; }
  LONG TextLength() override { return field_ ? field_->Length() : -1; }

  void SetLimit(int bytes) override {
    if (field_) field_->SetLimit(bytes);
  }
  void SetReadOnly(bool on) override {
    if (field_) field_->SetReadOnly(on);
  }
  void Select(int first, int last) override {
    if (field_) field_->Select(first, last);
  }

 private:
  // The window record keeps no copy: its text moves into the field.
  void TakeText(Window& w) {
    if (field_) field_->SetText(w.text.data(), w.text.size());
    tn::WipeBeforeRelease(w.text);
    w.text.clear();
  }

  QPointer<SecretFieldWidget> field_;
};

}  // namespace

std::unique_ptr<EntryField> MakeSecretField(Window& w, const CREATESTRUCT& cs) {
  return std::make_unique<SecretFieldControl>(w, cs);
}

}  // namespace pm::controls
