// Links between the control, dialog and drag files.
#pragma once

#include "pm/types.h"

class QWidget;
class QTabBar;

namespace pm::controls {
bool IsPushButton(HWND hwnd);
// Whether the window takes the keyboard focus (enabled, visible, not a static).
bool TakesFocus(HWND hwnd);
// A static text whose "~" mnemonic moves the focus to buddy.
void PairMnemonic(HWND hwndStatic, QWidget* buddy);
// The tab bar of a notebook and the index of a page on it (-1 when unknown).
QTabBar* NotebookTabBar(HWND hwnd, ULONG pageId, int* index);
}  // namespace pm::controls
