// The cell's layout, inside the frame's own WM_FORMATFRAME: docked toolbars against their
// edges first, then the panes and the bar share what is left. Nothing is allocated here.
#include <algorithm>
#include "kit_internal.h"

namespace {

SWP Position(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy) {
  SWP swp{};
  swp.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
  swp.x = x;
  swp.y = y;
  swp.cx = cx;
  swp.cy = cy;
  swp.hwndInsertBehind = behind;
  swp.hwnd = hwnd;
  return swp;
}

// One pass over the toolbars for the given edges; a shrinks by what they take.
void PlaceToolbars(const CellData& cell, SWP& a, PSWP swp, LONG& n, HWND& behind, ULONG edgeA, ULONG edgeB) {
  for (ToolbarEntry* e = cell.toolbars; e; e = e->next) {
    HWND tb = e->toolbar;
    if (!WinIsWindow(kit::Anchor(), tb)) continue;
    ULONG edge = kit::ToolbarFlags(tb) & TB_EDGEMASK;
    if (edge != edgeA && edge != edgeB) continue;
    SIZEL size{};
    QueryToolbarSize(&size, tb);
    switch (edge) {
      case TB_TOP:
        swp[n++] = Position(tb, behind, a.x, a.y + a.cy - size.cy, a.cx, size.cy);
        a.cy -= size.cy;
        break;
      case TB_BOTTOM:
        swp[n++] = Position(tb, behind, a.x, a.y, a.cx, size.cy);
        a.cy -= size.cy;
        a.y += size.cy;
        break;
      case TB_LEFT:
        swp[n++] = Position(tb, behind, a.x, a.y, size.cx, a.cy);
        a.cx -= size.cx;
        a.x += size.cx;
        break;
      case TB_RIGHT:
        swp[n++] = Position(tb, behind, a.x + a.cx - size.cx, a.y, size.cx, a.cy);
        a.cx -= size.cx;
        break;
    }
    behind = tb;
  }
  // Toolbars larger than the frame leave an empty area, not a negative one.
  a.cx = std::max<LONG>(a.cx, 0);
  a.cy = std::max<LONG>(a.cy, 0);
}

// How far beside a movable bar the mouse still takes it; the bar itself stays 2 pixels.
constexpr LONG kBarReach = 3;

void SetBarReach(HWND client, const CellData& cell, bool shown, bool sideBySide) {
  const bool movable = shown && !(cell.flags & CELL_FIXED);
  PmSetMouseMargin(client, movable && sideBySide ? kBarReach : 0, movable && !sideBySide ? kBarReach : 0);
}

SWP PanePosition(const SWP& a, HWND pane, HWND behind) {
  SWP swp = a;
  swp.fl |= SWP_SIZE | SWP_MOVE;
  swp.hwnd = pane;
  swp.hwndInsertBehind = behind;
  return swp;
}

}  // namespace

namespace kit {

LONG FormatCell(HWND frame, CellData& cell, PSWP swp, PRECTL client) {
  LONG n = LONGFROMMR(cell.previous(frame, WM_FORMATFRAME, swp, client));
  if (n <= 0 || !swp) return n;
  const LONG own = n;
  SWP& a = swp[own - 1];  // the client's position: the space to divide
  HWND behind = HWND_TOP;
  PlaceToolbars(cell, a, swp, n, behind, TB_TOP, TB_BOTTOM);
  PlaceToolbars(cell, a, swp, n, behind, TB_LEFT, TB_RIGHT);
  cell.area = RECTL{a.x, a.y, a.x + a.cx, a.y + a.cy};

  bool firstShown = cell.first && !(cell.flags & CELL_HIDEFIRST);
  bool secondShown = cell.second && !(cell.flags & CELL_HIDESECOND);
  bool bothPresent = cell.first && cell.second && !(cell.flags & (CELL_HIDEFIRST | CELL_HIDESECOND));
  if (!bothPresent) {
    if (firstShown)
      swp[n++] = PanePosition(a, cell.first, behind);
    else if (secondShown)
      swp[n++] = PanePosition(a, cell.second, behind);
    // The client collapses but still receives the frame's commands.
    a.cy = 0;
    SetBarReach(a.hwnd, cell, false, false);
    return n;
  }

  SWP first = PanePosition(a, cell.first, behind);
  SWP second = PanePosition(a, cell.second, cell.first);
  const bool sideBySide = (cell.flags & CELL_KINDMASK) == CELL_SIDEBYSIDE;
  const LONG extent = sideBySide ? a.cx : a.cy;
  LONG s1, s2;
  const bool fixFirst = cell.flags & CELL_FIXFIRST;
  if ((cell.flags & CELL_FIXED) && (cell.flags & (CELL_FIXFIRST | CELL_FIXSECOND)) && cell.fixedSize > 0) {
    // A fixed pane larger than the cell gets the whole cell; the other none.
    LONG fixed = std::min<LONG>(static_cast<USHORT>(cell.fixedSize), extent);
    s1 = fixFirst ? fixed : extent - fixed;
    s2 = extent - s1;
  } else {
    s1 = static_cast<USHORT>(static_cast<ULONG>(static_cast<USHORT>(extent)) * cell.split / 100);
    s2 = extent - s1;
  }
  LONG bar = 0;
  if (cell.flags & CELL_BAR) {
    bar = kBar;
    LONG& giver = fixFirst ? s1 : s2;
    giver = std::max<LONG>(giver - kBar, 0);
  }
  if (sideBySide) {
    first.cx = s1;
    second.x = a.x + s1 + bar;
    second.cx = s2;
    if (bar) {
      a.x += s1;
      a.cx = bar;
    }
  } else {
    first.cy = s1;
    second.y = a.y + s1 + bar;
    second.cy = s2;
    if (bar) {
      a.y += s1;
      a.cy = bar;
    }
  }
  if (!bar) a.cx = a.cy = 0;
  SetBarReach(a.hwnd, cell, bar != 0, sideBySide);
  swp[n++] = first;
  swp[n++] = second;
  return n;
}

}  // namespace kit
