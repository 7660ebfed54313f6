// WinFileDlg on Qt's own file dialog (the same on every desktop, and one the tests
// can drive). The incoming name is a mask or a name, in a folder when it has a "/".
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <cstring>

#include "dialogs/filedlg_hook.h"
#include "dialogs/name_only_icons.h"
#include "pm/dialogs.h"
#include "pm/filedlg.h"
#include "pm/internal/bridge.h"
#include "pm/internal/window.h"

namespace pm::dialogs {
namespace {
// Reached from other files' static initialisers, so made on first use.
FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}
}  // namespace
void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

namespace {
// An open dialog takes only a file that exists: its button stays grey for another name.
// Qt's own refusal would stop in a message box of its own, so the name is simply not taken.
class CheckedFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override {
    if (fileMode() == ExistingFile) {
      const QStringList files = selectedFiles();
      if (files.isEmpty() || !QFileInfo::exists(files.first())) return;
    }
    QFileDialog::accept();
  }
};
}  // namespace
}  // namespace pm::dialogs

HWND WinFileDlg(HWND, HWND hwndOwner, PFILEDLG pfild) {
  if (!pfild) return 0;
  using pm::internal::ToQt;
  const std::string given(pfild->szFullFile, strnlen(pfild->szFullFile, sizeof pfild->szFullFile));
  QString folder = QDir::currentPath();
  QString name = ToQt(given);
  if (const auto slash = given.rfind('/'); slash != std::string::npos) {
    folder = ToQt(given.substr(0, slash == 0 ? 1 : slash));
    name = ToQt(given.substr(slash + 1));
  }
  const bool save = (pfild->fl & FDS_SAVEAS_DIALOG) != 0;
  QWidget* parent = nullptr;
  if (pm::internal::Window* o = pm::internal::Find(hwndOwner))
    parent = o->widget ? o->widget->window() : nullptr;

  pm::dialogs::NameOnlyIconProvider icons;  // outlives the dialog that uses it
  pm::dialogs::CheckedFileDialog dlg(parent);
  // Only a close button, as on every dialog of the program.
  dlg.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setIconProvider(&icons);
  // No question about replacing a file: the program asks for no confirmation, and the
  // key ring's save keeps the file it replaces as a backup.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog takes a name that does not exist yet; an open dialog only a file.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setWindowTitle(pfild->pszTitle ? ToQt(pfild->pszTitle)
                                     : (save ? QObject::tr("Save As") : QObject::tr("Open")));
  if (pfild->pszOKButton) dlg.setLabelText(QFileDialog::Accept, ToQt(pfild->pszOKButton));
  dlg.setDirectory(folder);
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    dlg.setNameFilters({name, QObject::tr("All files (*)")});
    // A name typed without an extension gets the mask's, as desktop save dialogs do: the
    // program decides by the extension how to open the file next time.
    if (save && name.startsWith(QLatin1String("*.")) && !name.mid(2).contains(QLatin1Char('*')) &&
        !name.mid(2).contains(QLatin1Char('?')))
      dlg.setDefaultSuffix(name.mid(2));
  } else if (!name.isEmpty()) {
    dlg.selectFile(name);
  }
  // Room for the detail columns: the name takes what the size, type and date leave.
  if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  dlg.resize(dlg.sizeHint().expandedTo(QSize(720, 440)));
  if (pm::dialogs::Hook()) {
    QTimer::singleShot(0, &dlg, [&dlg] {
      if (pm::dialogs::Hook()) pm::dialogs::Hook()(&dlg);
    });
  }

  pfild->lSRC = FDS_SUCCESSFUL;
  pfild->lReturn = DID_CANCEL;
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
    const QByteArray chosen = QFileInfo(dlg.selectedFiles().first()).absoluteFilePath().toUtf8();
    if (chosen.size() >= static_cast<qsizetype>(sizeof pfild->szFullFile)) {
      // Never hand back a cut path: the caller would write to another file.
      pfild->lSRC = FDS_ERR_PATH_TOO_LONG;
    } else {
      std::memcpy(pfild->szFullFile, chosen.constData(), static_cast<std::size_t>(chosen.size()));
      pfild->szFullFile[chosen.size()] = '\0';
      pfild->lReturn = DID_OK;
    }
  }
  return hwndOwner ? hwndOwner : HWND_DESKTOP;
}
