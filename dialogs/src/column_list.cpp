/*
 * Keeps the list box and the column layout in step: each change goes into the layout first, then
 * the list is made to show it. Drawing reads the layout and not the items' own texts, so a changed
 * slot appears only once its item is redrawn. Item numbers are checked before they index the
 * layout in the swap, toggle and drawing code.
 */
#include "column_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "resources/command_ids.h"
#include "storage/fields.h"

namespace tn {
namespace {

// Item 0 is position 3, kept in columns[2]; item 6 is position 9, in columns[8]. The item must
// already have passed Movable.
ColumnSlot& SlotOf(ColumnLayout& columns, LONG item) { return columns[FirstMovablePosition - 1 + item]; }
const ColumnSlot& SlotOf(const ColumnLayout& columns, LONG item) {
  return columns[FirstMovablePosition - 1 + item];
}

std::string TitleOf(const ColumnSlot& slot) { return std::string(FieldTitle(slot.ColumnId)); }

void SetItemTitle(HWND dlg, const ColumnLayout& columns, LONG item) {
  WinSendDlgItemMsg(dlg, ColumnList, LM_SETITEMTEXT, MPFROMSHORT(item),
                    MPFROMP(TitleOf(SlotOf(columns, item)).c_str()));
}

void Select(HWND dlg, LONG item) {
  WinSendDlgItemMsg(dlg, ColumnList, LM_SELECTITEM, MPFROMSHORT(item), MPFROMLONG(TRUE));
}

bool Movable(LONG item) { return item >= 0 && item < MovableColumns; }

}  // namespace

void FillColumnList(HWND dlg, const ColumnLayout& columns) {
  // The items' own texts do not show; they name the columns for whoever reads the list.
  for (LONG i = 0; i < MovableColumns; ++i)
    WinSendDlgItemMsg(dlg, ColumnList, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                      MPFROMP(TitleOf(SlotOf(columns, i)).c_str()));
  Select(dlg, 0);
}

LONG SelectedColumnItem(HWND dlg) {
  // The cast to SHORT keeps the sign: LIT_NONE comes back as 0xFFFF and becomes -1, which Movable
  // turns away.
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendDlgItemMsg(dlg, ColumnList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void SwapColumnItems(HWND dlg, ColumnLayout& columns, LONG a, LONG b) {
  if (!Movable(a) || !Movable(b)) return;
  std::swap(SlotOf(columns, a).ColumnId, SlotOf(columns, b).ColumnId);
  SetItemTitle(dlg, columns, a);
  SetItemTitle(dlg, columns, b);
  // The selection ends on b, so a field moved from a to b stays selected and can be moved again.
  Select(dlg, b);
}

void ToggleColumnItem(HWND dlg, ColumnLayout& columns, LONG item) {
  if (!Movable(item)) return;
  ColumnSlot& slot = SlotOf(columns, item);
  slot.Displayed = slot.Displayed ? 0 : 1;
  // Selecting a neighbour and then the item again redraws both.
  Select(dlg, item > 0 ? item - 1 : item + 1);
  Select(dlg, item);
}

MRESULT MeasureColumnItem(HWND dlg) {
  FONTMETRICS fm{};
  HPS hps = WinGetPS(dlg);
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  WinReleasePS(hps);
  // The system bitmap is fetched only for its height and belongs to this call, so it is deleted
  // once measured.
  HBITMAP check = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
  BITMAPINFOHEADER2 bh{};
  bh.cbFix = sizeof bh;
  GpiQueryBitmapInfoHeader(check, &bh);
  GpiDeleteBitmap(check);
  return MRFROMSHORT(std::max<LONG>(fm.lMaxBaselineExt, static_cast<LONG>(bh.cy)));
}

MRESULT DrawColumnItem(const ColumnLayout& columns, POWNERITEM item) {
  // FALSE tells the list box that the item was not drawn here.
  if (!Movable(item->idItem)) return MRFROMLONG(FALSE);
  const ColumnSlot& slot = SlotOf(columns, item->idItem);
  const LONG split = (item->rclItem.xRight - item->rclItem.xLeft) / 7;
  const bool selected = item->fsState != 0;
  RECTL text = item->rclItem;
  text.xLeft = split;
  WinDrawText(item->hps, -1, TitleOf(slot).c_str(), &text, selected ? CLR_YELLOW : CLR_BLUE,
              selected ? CLR_BLUE : CLR_WHITE, DT_VCENTER | DT_ERASERECT);
  RECTL box = item->rclItem;
  box.xRight = split;
  // Cleared on each draw, so a mark switched off does not linger.
  WinFillRect(item->hps, &box, CLR_WHITE);
  if (slot.Displayed) {
    HBITMAP check = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
    BITMAPINFOHEADER2 bh{};
    bh.cbFix = sizeof bh;
    GpiQueryBitmapInfoHeader(check, &bh);
    // Half the spare room goes on each side: a mark 10 wide in a box 20 wide starts 5 in.
    POINTL at{box.xLeft + (box.xRight - box.xLeft - static_cast<LONG>(bh.cx)) / 2,
              box.yBottom + (box.yTop - box.yBottom - static_cast<LONG>(bh.cy)) / 2};
    WinDrawBitmap(item->hps, check, nullptr, &at, 0, 0, DBM_IMAGEATTRS);
    GpiDeleteBitmap(check);
  }
  // Drawn here: the list adds no highlighting of its own.
  item->fsState = item->fsStateOld = FALSE;
  return MRFROMLONG(TRUE);
}

}  // namespace tn
