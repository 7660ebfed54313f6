/*
 * Measures a font for dialog layout: its name and size become a QFont, whose metrics give the
 * average letter width and the height that DialogUnits scales by.
 */
#include "dialogs/dialog_units.h"

#include <QFont>
#include <QFontMetrics>

#include "pm/dialogs.h"
#include "pm/internal/bridge.h"

namespace pm::dialogs {

DialogUnits UnitsOfFont(const std::string& fontNameSize) {
  const QFont font =
      pm::internal::FontFromNameSize(fontNameSize.empty() ? DefaultDialogFont() : fontNameSize);
  const QFontMetrics fm(font);
  static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  DialogUnits u;
  // Adding 26 rounds the mean of 52 letters to the nearest pixel: an advance of 390 gives 416 / 52
  // = 8.
  u.cxChar = std::max<LONG>(1, (fm.horizontalAdvance(alphabet) + 26) / 52);
  u.cyChar = std::max<LONG>(1, fm.height());
  return u;
}

}  // namespace pm::dialogs

void WinQueryDlgUnits(PCSZ pszFont, LONG* cxChar, LONG* cyChar) {
  const pm::dialogs::DialogUnits u = pm::dialogs::UnitsOfFont(pszFont ? pszFont : "");
  if (cxChar) *cxChar = u.cxChar;
  if (cyChar) *cyChar = u.cyChar;
}
