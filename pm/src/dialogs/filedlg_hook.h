// The tests' door into the file dialog: called with the dialog once it shows.
#pragma once

#include <functional>

class QFileDialog;

namespace pm::dialogs {
using FileDialogHook = std::function<void(QFileDialog*)>;
void SetFileDialogHook(FileDialogHook hook);
}  // namespace pm::dialogs
