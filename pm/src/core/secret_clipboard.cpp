#include "pm/internal/secret_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "pm/internal/text_bytes.h"
#include "pm/services.h"

namespace pm::internal {
namespace {

const QString kTextMime = QStringLiteral("text/plain");
// The raw bytes go along with the text, so a text that is not valid UTF-8 comes back as it was.
const QString kBytesMime = QStringLiteral("application/x-tnpad-bytes");
// Clipboard managers are asked to keep it out of their history.
const QString kSecretHintMime = QStringLiteral("x-kde-passwordManagerHint");

// Holds its own copies of the text; those, and what readers were handed of them, are
// wiped when the clipboard lets it go.
class SecretMimeData final : public QMimeData {
 public:
  SecretMimeData(const QByteArray& bytes, const QString& text)
      : bytes_(bytes.constData(), bytes.size()), text_(text.constData(), text.size()) {}
  ~SecretMimeData() override {
    WipeShared(bytes_);
    WipeShared(text_);
  }
  QStringList formats() const override { return {kTextMime, kBytesMime, kSecretHintMime}; }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    if (mime == kTextMime) return text_;
    if (mime == kBytesMime) return bytes_;
    if (mime == kSecretHintMime) return QByteArrayLiteral("secret");
    return {};
  }

 private:
  QByteArray bytes_;
  QString text_;
};

ULONG g_delay = 30000;
QPointer<const QMimeData> g_secret;  // the secret waiting to be taken off

QTimer* Timer() {
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(qApp);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] { PmClearClipboardSecret(); });
  }
  return timer;
}

void Put(const QByteArray& bytes, const QString& text, bool secret) {
  auto* data = new SecretMimeData(bytes, text);
  QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
  if (secret) {
    g_secret = data;
    if (g_delay) Timer()->start(static_cast<int>(g_delay));
  }
}

}  // namespace

void PutTextOnClipboard(const QByteArray& bytes, bool secret) {
  QString text = TextFromBytes(bytes);
  Put(bytes, text, secret);
  WipeUnshared(text);
}

void PutTextOnClipboard(const QString& text, bool secret) {
  QByteArray bytes = text.toUtf8();
  Put(bytes, text, secret);
  WipeUnshared(bytes);
}

const QString& ClipboardBytesMime() { return kBytesMime; }

}  // namespace pm::internal

void PmClearClipboardSecretLater() {
  if (!QApplication::instance()) return;
  pm::internal::g_secret = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (pm::internal::g_delay) pm::internal::Timer()->start(static_cast<int>(pm::internal::g_delay));
}

void PmClearClipboardSecret() {
  using pm::internal::g_secret;
  if (!QApplication::instance()) return;
  pm::internal::Timer()->stop();
  // Only while it is still there: whatever was copied since is left alone.
  if (g_secret && QApplication::clipboard()->mimeData(QClipboard::Clipboard) == g_secret)
    QApplication::clipboard()->clear(QClipboard::Clipboard);
  g_secret = nullptr;
}

void PmSetClipboardSecretDelay(ULONG milliseconds) { pm::internal::g_delay = milliseconds; }
ULONG PmQueryClipboardSecretDelay() { return pm::internal::g_delay; }
