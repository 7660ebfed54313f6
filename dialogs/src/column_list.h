#pragma once
// The page dialog's column list: seven owner-drawn items for the layout's positions 3 to
// 9, each with its field's title and a check mark when the column is displayed.
#include "document/record_fields.h"
#include "pm/pm.h"

namespace tn {

// The list's items stand for these positions.
inline constexpr int FirstMovablePosition = 3;
inline constexpr int MovableColumns = 7;

void FillColumnList(HWND dlg, const ColumnLayout& columns);
// The selected item, or LIT_NONE.
LONG SelectedColumnItem(HWND dlg);

// Exchanges the fields of items a and b (their check marks stay where they are), shows
// their new titles and selects b.
void SwapColumnItems(HWND dlg, ColumnLayout& columns, LONG a, LONG b);
// Switches item's check mark and redraws it, keeping it selected.
void ToggleColumnItem(HWND dlg, ColumnLayout& columns, LONG item);

// WM_MEASUREITEM: the taller of the dialog font's lines and the check mark.
MRESULT MeasureColumnItem(HWND dlg);
// WM_DRAWITEM: the title on the right six sevenths, yellow on blue when selected and blue
// on white otherwise, the check mark centred on the white left seventh.
MRESULT DrawColumnItem(const ColumnLayout& columns, POWNERITEM item);

}  // namespace tn
