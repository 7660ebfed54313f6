// Folding for search with Qt's Unicode tables; the core's texts stay bytes.
#include <QString>
#include "pm/text_fold.h"

void PmFoldText(std::string_view utf8, std::string& out) {
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  if (ascii) {
    // Most texts of a key ring: no table needed.
    for (char c : utf8) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return;
  }
  const QString decomposed =
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).normalized(QString::NormalizationForm_KD);
  QString kept;
  kept.reserve(decomposed.size());
  for (QChar c : decomposed) {
    const QChar::Category category = c.category();
    if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
        category != QChar::Mark_Enclosing)
      kept += c;
  }
  out += kept.toCaseFolded().toStdString();
}
