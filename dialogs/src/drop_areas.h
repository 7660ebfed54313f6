#pragma once
// The drop areas of the page and record dialogs: a static icon that takes any file
// dropped on it, and the group box around it on the dialog's own surface.
#include "pm/pm.h"

namespace tn {

// The answer to DM_DRAGOVER that lets any file be dropped, as a move.
MRESULT AcceptDrag();

// Where a control lies in the dialog's coordinates.
RECTL ControlArea(HWND dlg, ULONG id);

// DM_DRAGOVER on the dialog surface: accepted inside area, edges included; mp2 is the
// pointer in desktop coordinates.
MRESULT DragOverArea(HWND dlg, const RECTL& area, MPARAM mp2);

// Shows icon in a static icon box the way the dialogs always have: the default program
// icon first, so the box repaints even when the handle comes back the same.
void ShowDroppedIcon(HWND dlg, ULONG box, HPOINTER defaultProgramIcon, HPOINTER icon);

}  // namespace tn
