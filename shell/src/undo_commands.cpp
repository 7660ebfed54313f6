// "Edit" / "Undo Delete" (Ctrl+Z): the latest deleted record or page comes back.
#include "main_window.h"
#include "resources/command_ids.h"
#include "views/page_manager.h"

namespace tn {

bool UndoCommand(USHORT id) {
  if (id != ids::UndoDelete) return false;
  if (PageManager->UndoDelete()) FocusRecords();
  return true;
}

}  // namespace tn
