// Text widgets that can be marked as holding a secret (PmSetSecretText): then their
// selection never reaches the X11 PRIMARY selection, and a copy to the clipboard carries
// the password-manager hint, as the program's own copies of passwords do.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QEvent;

namespace pm::controls {

class SecretText {
 public:
  virtual ~SecretText() = default;
  void SetSecret(bool on) { secret_ = on; }
  bool Secret() const { return secret_; }

 protected:
  // The widget's handling of one of its own (or its viewport's) events, guarded while
  // the text is a secret.
  bool Guarded(QEvent* event, const std::function<bool()>& handle);

  // Selection as anchor and cursor position, so it comes back the way it was made.
  struct Span {
    int anchor = 0;
    int position = 0;
  };
  virtual bool InSelection(const QPoint& at) const = 0;
  virtual Span TakeSelection() = 0;  // leaves the cursor where it was, nothing selected
  virtual void PutSelection(Span span) = 0;
  virtual bool HasSelection() const = 0;
  virtual QString SelectedText() const = 0;
  virtual void RemoveSelectedText() = 0;
  virtual bool ReadOnly() const = 0;

 private:
  bool CopyOrCut(QEvent* event);
  bool secret_ = false;
  bool pressedInSelection_ = false;
};

}  // namespace pm::controls
