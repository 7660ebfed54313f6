#pragma once
// The Record Configuration dialog (template 1300): one record's icon, texts and expiry
// date, edited in a RecordDialogBlock.
#include "dialogs/dialog_blocks.h"
#include "pm/types.h"

namespace tn {

// Runs the dialog modally over owner (the main client window). 1 after OK, with the
// block holding the fields, today as LastUpdate and the shown date as ExpiryDate;
// 0 after Cancel or closing, with the block as it was except an IconPath a drop set.
ULONG RunRecordDialog(HWND owner, RecordDialogBlock& block);

// The dialog procedure, for WinDlgBox(HWND_DESKTOP, owner, RecordDlgProc, NULLHANDLE,
// RecordDialogId, &block).
MRESULT EXPENTRY RecordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
