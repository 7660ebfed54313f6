#pragma once
// The windows of a page: the notebook, the page cell and its record container, and the
// page client procedure that handles the container's notifications and the pop-up menu.
#include "kit/cells.h"
#include "pm/pm.h"
#include "resources/command_ids.h"

namespace tn {

inline constexpr ULONG NotebookId = 1004;
inline constexpr ULONG PageCellId = 255;
inline constexpr ULONG RecordContainerId = 1009;
inline constexpr ULONG RecordPopupMenuId = ids::RecordPopupMenu;

// The notebook: a control leaf for the first pane of the main cell.
extern const CellDef NotebookDef;
// The record container: the page cell's only pane.
extern const CellDef RecordContainerDef;
// The page cell, the page manager's template; its client runs PageClientProc.
extern const CellDef PageCellDef;

// Takes over in-place edits, shows the pop-up menu on a record, turns Enter into command
// 260 at the page manager's frame and carries out or forwards the pop-up's commands.
MRESULT EXPENTRY PageClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace tn
