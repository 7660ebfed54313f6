#pragma once
// The Page Configuration dialog (template 1100): the page's name, information, program
// and detail-view column layout, edited in a PageDialogBlock.
#include "dialogs/dialog_blocks.h"
#include "pm/types.h"

namespace tn {

// Runs the dialog modally over owner (the main client window). 1 after OK, 0 after
// Cancel or closing. Application, AppIcon and Columns change in the block while the
// dialog runs; the caller applies the block only after 1. A dropped program's icon
// becomes AppIcon (a file icon, the caller's to free); the icon the caller put there is
// left to the caller.
ULONG RunPageDialog(HWND owner, PageDialogBlock& block);

// The dialog procedure, for WinDlgBox(HWND_DESKTOP, owner, PageDlgProc, NULLHANDLE,
// PageDialogId, &block).
MRESULT EXPENTRY PageDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
