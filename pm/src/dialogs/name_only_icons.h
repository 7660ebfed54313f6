// Icons and types for the file dialog's list, told by a file's name alone.
#pragma once

#include <QFileIconProvider>

namespace pm::dialogs {

// Qt's own provider reads a file without an extension to guess its type, and a read of
// some files (in /proc, or a device's) never returns: the dialog would hang for good.
class NameOnlyIconProvider : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
  using QFileIconProvider::icon;
};

}  // namespace pm::dialogs
