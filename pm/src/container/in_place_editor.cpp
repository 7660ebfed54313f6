#include "in_place_editor.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace pm::cnr {

InPlaceEditor::InPlaceEditor(QWidget* over, const QRect& cell, const QString& text,
                             std::function<void(bool)> finished)
    : edit_(new QPlainTextEdit(over)), finished_(std::move(finished)) {
  edit_->setPlainText(text);
  edit_->setTabChangesFocus(true);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->document()->setDocumentMargin(1);
  const int lines = std::max(1, static_cast<int>(text.count(QLatin1Char('\n'))) + 1);
  const int height = std::max(cell.height(), edit_->fontMetrics().lineSpacing() * std::min(lines, 4) + 6);
  const int width = std::max(cell.width(), edit_->fontMetrics().horizontalAdvance(text) + 24);
  edit_->setGeometry(QRect(cell.topLeft(), QSize(std::min(width, std::max(cell.width(), over->width() - cell.left())), height)));
  edit_->selectAll();
  edit_->installEventFilter(this);
  edit_->show();
  edit_->setFocus(Qt::OtherFocusReason);
}

InPlaceEditor::~InPlaceEditor() {
  done_ = true;
  edit_->removeEventFilter(this);
  edit_->hide();
  edit_->deleteLater();
}

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || done_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ControlModifier)) {
      Finish(true);
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      edit_->insertPlainText(QStringLiteral("\n"));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Finish(false);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    // Later, so that a click elsewhere is handled before the records change.
    QTimer::singleShot(0, this, [this] { Finish(true); });
  }
  return false;
}

void InPlaceEditor::Finish(bool commit) {
  if (done_) return;
  done_ = true;
  finished_(commit);  // may delete this
}

}  // namespace pm::cnr
