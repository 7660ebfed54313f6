/*
 * Answers the file dialog's icon and type queries from the MIME database, matching the bare file
 * name against its patterns so that no file is opened. Both overrides share one lookup and fall
 * back to a generic file when it proves nothing.
 */
#include "name_only_icons.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QObject>

namespace pm::dialogs {
namespace {
// Only a type the name proves; anything else is just a file.
QMimeType TypeByName(const QFileInfo& info) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  // For an unknown name the database gives its default type, not an invalid one; turning it into
  // an invalid type is what sends both callers to their fallback.
  return type.isDefault() ? QMimeType() : type;
}
}  // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
  if (info.isDir()) return QFileIconProvider::icon(Folder);
  const QIcon generic = QFileIconProvider::icon(File);
  const QMimeType type = TypeByName(info);
  if (!type.isValid()) return generic;
  // Tries the type's own icon, then its generic one, then Qt's file icon.
  return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
  if (info.isDir()) return QObject::tr("Folder");
  const QMimeType type = TypeByName(info);
  return type.isValid() ? type.comment() : QObject::tr("File");
}

}  // namespace pm::dialogs
