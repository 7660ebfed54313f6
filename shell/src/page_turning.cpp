// "Page" / "Previous Page" and "Next Page" (Ctrl+PgUp, Ctrl+PgDn): the neighbour of the
// page on top comes to the front with its records in the keyboard; the first and the last
// page stay where they are.
#include "main_window.h"
#include "resources/command_ids.h"
#include "views/page_manager.h"

namespace tn {

bool PageTurningCommand(USHORT id) {
  if (id != ids::PreviousPage && id != ids::NextPage) return false;
  const std::ptrdiff_t at = PageManager->PagePosition(PageManager->CurrentPage());
  if (at < 0) return true;
  const std::ptrdiff_t to = id == ids::NextPage ? at + 1 : at - 1;
  if (to < 0 || to >= static_cast<std::ptrdiff_t>(PageManager->Pages.size())) return true;
  WinSendMsg(PageManager->Notebook, BKM_TURNTOPAGE,
             MPFROMLONG(PageManager->Pages[static_cast<std::size_t>(to)]->PageId), nullptr);
  FocusRecords();
  return true;
}

}  // namespace tn
