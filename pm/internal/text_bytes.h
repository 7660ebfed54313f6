// Texts come as bytes: UTF-8 as a rule, but files written on other systems hold their
// code page's bytes, which read as UTF-8 would show only replacement marks. Those are
// shown as Windows-1252 (Latin-1 with its printable additions at 0x80..0x9F); the bytes
// themselves are never changed by showing them.
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace pm::internal {

inline QString TextFromBytes(QByteArrayView bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  // 0x80..0x9F; the five bytes Windows-1252 leaves free keep their Latin-1 meaning.
  static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  text.clear();
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
  }
  return text;
}

}  // namespace pm::internal
