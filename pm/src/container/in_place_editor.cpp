#include "in_place_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace pm::cnr {

QRect InPlaceEditor::Place(const QFontMetrics& metrics, const QRect& cell, const QString& text, int room) {
  const int lines = std::min(4, static_cast<int>(text.count(QLatin1Char('\n'))) + 1);
  const int height = std::max(cell.height(), metrics.lineSpacing() * lines + 6);
  const int wanted = std::max(cell.width(), metrics.horizontalAdvance(text) + 24);
  const int width = std::min(wanted, std::max(cell.width(), room - cell.left()));
  return QRect(cell.topLeft(), QSize(width, height));
}

InPlaceEditor::InPlaceEditor(QPlainTextEdit* edit, bool owned, const QString& text,
                             std::function<void(bool)> finished)
    : edit_(edit), owned_(owned), finished_(std::move(finished)) {
  QObject::connect(edit_, &QObject::destroyed, this, [this] { edit_ = nullptr; });
  edit_->setPlainText(text);
  edit_->setTabChangesFocus(true);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->document()->setDocumentMargin(1);
  edit_->selectAll();
  edit_->document()->setModified(false);
  edit_->installEventFilter(this);
  edit_->show();
  edit_->raise();
  edit_->setFocus(Qt::OtherFocusReason);
}

InPlaceEditor::~InPlaceEditor() {
  done_ = true;
  if (!edit_) return;
  edit_->removeEventFilter(this);
  if (owned_) {
    edit_->hide();
    edit_->deleteLater();
  }
}

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || done_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && !(key->modifiers() & Qt::ControlModifier)) {
      Finish(true);
      return true;
    }
    if (enter) {
      edit_->insertPlainText(QStringLiteral("\n"));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Finish(false);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // Later, so that a click elsewhere is handled before the records change, and not
    // when the focus came straight back (the editor was only moved).
    QTimer::singleShot(0, this, [this] { SettleFocus(); });
  }
  return false;
}

void InPlaceEditor::SettleFocus() {
  if (done_ || !edit_ || edit_->hasFocus()) return;
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) {
    // Another program is active: the edit waits for the person to come back, and is
    // settled by wherever the focus goes then.
    if (!awaitingReturn_) {
      awaitingReturn_ = true;
      connect(qApp, &QApplication::focusChanged, this,
              [this] { QTimer::singleShot(0, this, [this] { SettleFocus(); }); });
    }
    return;
  }
  // Within the window the text is kept; another window of ours (a dialog) takes over
  // while the record may change, so there the edit is dropped.
  Finish(focus->window() == edit_->window());
}

void InPlaceEditor::Finish(bool commit) {
  if (done_) return;
  done_ = true;
  finished_(commit);
}

}  // namespace pm::cnr
