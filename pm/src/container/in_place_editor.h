// The editor laid over a record's cell while its text is edited in place. Enter or
// leaving the editor for elsewhere in its window keeps the text; Escape, or the focus
// going to another window of the program, drops it; while another program is active it
// waits; Ctrl+Enter starts a new line.
#pragma once

#include <QObject>
#include <QPlainTextEdit>

#include <functional>

namespace pm::cnr {

class InPlaceEditor : public QObject {
 public:
  // Where the editor goes over a cell of a widget `room` pixels wide: the cell, wider
  // for a long text, taller for a text of several lines.
  static QRect Place(const QFontMetrics& metrics, const QRect& cell, const QString& text, int room);

  // Edits in `edit` (deleted with this when owned, else left to its window);
  // finished(commit) runs once, when the user ends the edit.
  InPlaceEditor(QPlainTextEdit* edit, bool owned, const QString& text, std::function<void(bool)> finished);
  ~InPlaceEditor() override;
  QPlainTextEdit* Edit() const { return edit_; }  // nullptr once its window is gone
  QByteArray Text() const { return edit_ ? edit_->toPlainText().toUtf8() : QByteArray(); }
  // The user changed the text (typing it back as it was counts as a change).
  bool Changed() const { return edit_ && edit_->document()->isModified(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish(bool commit);
  void SettleFocus();
  QPlainTextEdit* edit_;  // nulled when its window destroys it
  bool owned_;
  std::function<void(bool)> finished_;
  bool done_ = false;
  bool awaitingReturn_ = false;
};

}  // namespace pm::cnr
