// The main window: a cell frame whose only pane is the notebook of pages, with the toolbar
// docked at the top.
#include "main_window.h"
#include "views/page_client.h"
#include "resources/command_ids.h"

namespace tn {

const CellDef MainLayout = {CELL_STACKED,
                            nullptr,
                            "TresnikMini   --$Revision: 1.1.1.1 $--",
                            0x483F,  // title bar, system menu, menu, sizing border, min/max, task list, icon
                            ids::MainFrameResources,
                            &NotebookDef,
                            nullptr,
                            nullptr,
                            MainWindowProc,
                            0};

namespace {
const ULONG kToolbarButtons[] = {ids::Load,
                                 ids::Save,
                                 ids::SaveAs,
                                 TBID_SEPARATOR,
                                 ids::ConfigurePage,
                                 ids::ConfigureRecord,
                                 ids::ShowExpired,
                                 ids::RunProgram,
                                 TBID_SEPARATOR,
                                 ids::Exit,
                                 TBID_SEPARATOR,
                                 ids::ShowHidePasswords,
                                 0};
}

const ToolbarDef MainToolbar = {TB_HINTS | TB_TOP, 1001, kToolbarButtons};

}  // namespace tn
