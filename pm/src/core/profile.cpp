/*
 * Keeps INI files open behind numeric handles, each backed by its own QSettings object. Reads fall
 * back to the caller's default when the handle or key is not found. Writes change the QSettings
 * object first and reach the disk later, at the latest when PrfCloseProfile syncs it.
 */
#include "pm/profile.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

std::map<HINI, std::unique_ptr<QSettings>>& Profiles() {
  static std::map<HINI, std::unique_ptr<QSettings>> profiles;
  return profiles;
}

QSettings* Find(HINI hini) {
  const auto it = Profiles().find(hini);
  return it == Profiles().end() ? nullptr : it->second.get();
}

// QSettings takes the part before the slash as the INI section: "Main" and "Left" name Left under
// [Main].
QString Key(PCSZ app, PCSZ key) { return QString::fromUtf8(app) + '/' + QString::fromUtf8(key); }

}  // namespace

HINI PrfOpenProfile(HAB, PCSZ fileName) {
  if (!fileName || !*fileName) return 0;
  static HINI next = 0;
  // Handles start at 1, leaving 0 to mean failure, and closed ones are not reused.
  const HINI hini = ++next;
  Profiles()[hini] = std::make_unique<QSettings>(QString::fromUtf8(fileName), QSettings::IniFormat);
  return hini;
}

BOOL PrfCloseProfile(HINI hini) {
  const auto it = Profiles().find(hini);
  if (it == Profiles().end()) return FALSE;
  // Syncing first lets the status cover the pending writes; the handle is gone afterwards even if
  // they failed.
  it->second->sync();
  const bool written = it->second->status() == QSettings::NoError;
  Profiles().erase(it);
  return written ? TRUE : FALSE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ pszDefault, PVOID buffer, ULONG bufferMax) {
  if (!buffer || bufferMax == 0) return 0;
  QSettings* profile = Find(hini);
  const QByteArray text = profile && app && key && profile->contains(Key(app, key))
                              ? profile->value(Key(app, key)).toString().toUtf8()
                              : QByteArray(pszDefault ? pszDefault : "");
  const auto count = std::min<qsizetype>(text.size(), bufferMax - 1);
  std::memcpy(buffer, text.constData(), static_cast<std::size_t>(count));
  static_cast<char*>(buffer)[count] = '\0';
  // The count includes the terminator: "abc" returns 4 with room for it, but a 3-byte buffer gets
  // "ab" and returns 3.
  return static_cast<ULONG>(count + 1);
}

LONG PrfQueryProfileInt(HINI hini, PCSZ app, PCSZ key, LONG lDefault) {
  QSettings* profile = Find(hini);
  if (!profile || !app || !key) return lDefault;
  bool ok = false;
  const LONG value = profile->value(Key(app, key)).toString().trimmed().toInt(&ok);
  // Text that is not wholly a number, such as "12px", gives the default, as does a missing key.
  return ok ? value : lDefault;
}

BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ data) {
  QSettings* profile = Find(hini);
  if (!profile || !app || !key) return FALSE;
  if (data)
    profile->setValue(Key(app, key), QString::fromUtf8(data));
  else
    profile->remove(Key(app, key));
  return TRUE;
}
