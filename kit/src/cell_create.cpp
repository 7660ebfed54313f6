// Building a cell, or a control leaf, from its definition.
#include <new>
#include "kit_internal.h"

namespace {

ULONG InitialSplit(ULONG defFlags) {
  ULONG tenths = (defFlags >> 8) & 0xF;
  return (tenths >= 1 && tenths <= 9) ? tenths * 10 : 50;
}

HWND CreateControl(HWND owner, HWND parent, const CellDef& def) {
  HWND hwnd = WinCreateWindow(parent, def.className, def.text, def.style, 0, 0, 0, 0, owner, HWND_TOP, def.id,
                              nullptr, nullptr);
  // Its size comes from the parent cell's layout. Without a record it keeps its own procedure.
  if (hwnd && def.windowProc) kit::InstallSubclass(hwnd, def.windowProc);
  return hwnd;
}

}  // namespace

HWND CreateCell(HWND owner, HWND parent, const CellDef* def) {
  if (!def) return 0;
  ULONG kind = def->flags & CELL_KINDMASK;
  if (kind == CELL_NONE) return 0;
  if (kind == CELL_CONTROL) return CreateControl(owner, parent, *def);

  auto* cell = new (std::nothrow) CellData{};
  if (!cell) return 0;
  cell->flags = def->flags & 0xFF;
  cell->split = InitialSplit(def->flags);
  if (def->flags & (CELL_FIXED | CELL_FIXFIRST | CELL_FIXSECOND)) cell->fixedSize = def->fixedSize;

  ULONG style = WS_VISIBLE;
  if (def->style & (FCF_MINBUTTON | FCF_MAXBUTTON)) style |= WS_ANIMATE;
  ULONG fcf = def->style;
  HWND client = 0;
  HWND frame =
      WinCreateStdWindow(parent, style, &fcf, "Uni.Cell.Client", def->text, 0, NULLHANDLE, def->id, &client);
  if (!frame) {
    delete cell;
    return 0;
  }
  cell->client = client;
  WinSetOwner(frame, owner);
  // The record is in place before anything can reach the kit's procedures.
  kit::RememberCell(frame, cell);
  cell->previous = def->windowProc ? kit::InstallFrameProc(frame, def->windowProc)
                                   : WinSubclassWindow(frame, CellFrameProc);
  // A main window without its client procedure could not obey a single command: no cell.
  if (def->clientProc && !kit::InstallSubclass(client, def->clientProc)) {
    WinDestroyWindow(frame);
    return 0;
  }
  HWND paneOwner = owner;
  if (!owner)
    paneOwner = frame;
  else
    WinSetOwner(client, owner);
  if (def->firstChild) cell->first = CreateCell(paneOwner, frame, def->firstChild);
  if (def->secondChild) cell->second = CreateCell(paneOwner, frame, def->secondChild);
  return frame;
}
