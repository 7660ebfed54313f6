// Texts Qt makes for the layer (a conversion, a copy taken out of a widget) may hold a
// password: they are overwritten before they go, where Qt lets us.
#pragma once
#include <QByteArray>
#include <QString>
#include <string>

#include "runtime/system.h"

namespace pm::internal {

// Only a text whose buffer nobody else shares: never the widget's own text.
inline void WipeUnshared(QString& text) {
  if (!text.isEmpty() && text.isDetached())
    tn::SecureWipe(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
}
inline void WipeUnshared(QByteArray& bytes) {
  if (!bytes.isEmpty() && bytes.isDetached()) tn::SecureWipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
}
// The buffer itself, whoever shares it: a widget's own text just before it is replaced,
// the clipboard's copies as they go.
inline void WipeShared(const QString& text) {
  if (!text.isEmpty())
    tn::SecureWipe(const_cast<QChar*>(text.constData()), static_cast<std::size_t>(text.size()) * sizeof(QChar));
}
inline void WipeShared(const QByteArray& bytes) {
  if (!bytes.isEmpty()) tn::SecureWipe(const_cast<char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}
// All of the string's buffer: a shorter text assigned earlier leaves the old bytes past it.
inline void WipeWhole(std::string& text) { tn::SecureWipe(text.data(), text.capacity()); }

}  // namespace pm::internal
