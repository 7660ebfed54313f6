// The icon of a file.
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include "pm/services.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"

using namespace pm::internal;

HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL) {
  if (!pszFileName) return 0;
  QFileInfo info(ToQt(pszFileName));
  if (!info.exists()) return 0;
  if (info.isFile()) {
    QImageReader reader(info.absoluteFilePath());
    QImage image = reader.read();
    if (!image.isNull()) return NewPointer(QIcon(QPixmap::fromImage(image)));
    // A file named as an image that holds none has no icon to show: a generic file
    // icon in its place would pass it off as a loaded image.
    if (QImageReader::supportedImageFormats().contains(info.suffix().toLower().toLatin1())) return 0;
  }
  static QFileIconProvider provider;
  QIcon icon = provider.icon(info);
  if (icon.isNull()) icon = provider.icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
  return icon.isNull() ? 0 : NewPointer(icon);
}

BOOL WinFreeFileIcon(HPOINTER hptr) { return DeleteImage(hptr) ? TRUE : FALSE; }
