// The main window: a cell frame whose only pane is the notebook of pages, with the toolbar
// docked at the top.
#include "main_window.h"
#include "views/page_client.h"

namespace tn {

const CellDef MainLayout = {CELL_STACKED, nullptr,        "TresnikMini   --$Revision: 1.1.1.1 $--",
                            0x483F,  // title bar, system menu, menu, sizing border, min/max, task list, icon
                            255,          &NotebookDef,   nullptr,
                            nullptr,      MainWindowProc, 0};

namespace {
const ULONG kToolbarButtons[] = {
    257, 258, 259, TBID_SEPARATOR, 261, 260, 262, 263, TBID_SEPARATOR, 264, TBID_SEPARATOR, 265, 0};
}

const ToolbarDef MainToolbar = {TB_HINTS | TB_TOP, 1001, kToolbarButtons};

}  // namespace tn
