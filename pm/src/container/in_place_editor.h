// The editor laid over a record's cell while its text is edited in place. Enter or
// leaving the editor keeps the text, Escape drops it; Ctrl+Enter starts a new line.
#pragma once

#include <QObject>
#include <QPlainTextEdit>

#include <functional>

namespace pm::cnr {

class InPlaceEditor : public QObject {
 public:
  // finished(commit) runs once, when the edit ends by the user's doing.
  InPlaceEditor(QWidget* over, const QRect& cell, const QString& text, std::function<void(bool)> finished);
  ~InPlaceEditor() override;
  QPlainTextEdit* Edit() const { return edit_; }
  QByteArray Text() const { return edit_->toPlainText().toUtf8(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish(bool commit);
  QPlainTextEdit* edit_;
  std::function<void(bool)> finished_;
  bool done_ = false;
};

}  // namespace pm::cnr
