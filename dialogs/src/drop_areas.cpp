/*
 * Answers drag queries and repaints icon boxes for dialogs that take dropped files; ControlArea
 * supplies at setup the rectangle that DragOverArea later tests.
 */
#include "drop_areas.h"

namespace tn {

MRESULT AcceptDrag() { return MRFROM2SHORT(DOR_DROP, DO_MOVE); }

RECTL ControlArea(HWND dlg, ULONG id) {
  SWP s{};
  WinQueryWindowPos(WinWindowFromID(dlg, id), &s);
  return RECTL{s.x, s.y, s.x + s.cx, s.y + s.cy};
}

MRESULT DragOverArea(HWND dlg, const RECTL& area, MPARAM mp2) {
  // The SHORT casts keep negative desktop coordinates negative before the point is mapped into the
  // dialog.
  POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2))};
  WinMapWindowPoints(HWND_DESKTOP, dlg, &p, 1);
  const bool inside = p.x >= area.xLeft && p.x <= area.xRight && p.y >= area.yBottom && p.y <= area.yTop;
  return inside ? AcceptDrag() : MRFROM2SHORT(DOR_NODROP, 0);
}

void ShowDroppedIcon(HWND dlg, ULONG box, HPOINTER defaultProgramIcon, HPOINTER icon) {
  WinSendDlgItemMsg(dlg, box, SM_SETHANDLE, MPFROMP(defaultProgramIcon), nullptr);
  WinSendDlgItemMsg(dlg, box, SM_SETHANDLE, MPFROMP(icon), nullptr);
}

}  // namespace tn
