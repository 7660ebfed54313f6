/*
 * Edits a page's name, info text, program and columns in a modal dialog. The PageDialogState hangs
 * on the dialog window, and the procedures put over the program box and the column list find it
 * through their parent. Column changes and a chosen program go into the caller's block at once,
 * while the two texts are taken over on OK. A program can come from a drop on the box, a drop
 * inside the group or the browse button, and these paths meet in ShowProgramIcon.
 */
#include "dialogs/page_dialog.h"

#include <memory>

#include "column_list.h"
#include "dialogs/browse_file.h"
#include "resources/command_ids.h"
#include "dialogs/dropped_file.h"
#include "drop_areas.h"
#include "entry_texts.h"

namespace tn {
namespace {

// Made by InitDialog and deleted by Release. The block belongs to the caller, and so does the last
// dropped icon once the dialog has closed.
struct PageDialogState {
  PageDialogBlock* block = nullptr;
  PFNWP programBoxPrevious = nullptr;
  PFNWP columnListPrevious = nullptr;
  RECTL dropArea{};
  std::string shownName, shownInfo;
  HPOINTER defaultProgramIcon = NULLHANDLE;
  HPOINTER droppedIcon = NULLHANDLE;  // loaded here; the block's AppIcon while it is the last
};

PageDialogState* StateOf(HWND dlg) { return static_cast<PageDialogState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

// The program box and the block show the dropped program's icon.
void ShowProgramIcon(HWND dlg, PageDialogState& s, HPOINTER icon) {
  ShowDroppedIcon(dlg, ProgramBox, s.defaultProgramIcon, icon);
  // The earlier icon is freed after the box has been given the new one, so the box does not hold a
  // freed handle. The comparison keeps an icon that is set twice from being freed while in use.
  if (s.droppedIcon && s.droppedIcon != icon) WinFreeFileIcon(s.droppedIcon);
  s.droppedIcon = icon;
  s.block->AppIcon = icon;
}

// On the box itself a program counts only when it has an icon to show.
void ProgramDroppedOnBox(HWND dlg, PageDialogState& s, PDRAGINFO info) {
  const std::string path = DroppedFileName(info);
  if (path.empty()) return;
  // The icon is loaded before anything is stored, so a file without one leaves the earlier program
  // and icon in place.
  if (HPOINTER icon = WinLoadFileIcon(path.c_str(), FALSE)) {
    ShowProgramIcon(dlg, s, icon);
    s.block->Application = path;
  }
}

// Inside the group box, or chosen with "Browse...", a program counts whether or not it has
// an icon.
void ProgramChosen(HWND dlg, PageDialogState& s, const std::string& path) {
  if (path.empty()) return;
  s.block->Application = path;
  if (HPOINTER icon = WinLoadFileIcon(path.c_str(), FALSE)) ShowProgramIcon(dlg, s, icon);
}

void BrowseForProgram(HWND dlg, PageDialogState& s) {
  std::string path;
  if (BrowseForFile(dlg, "Choose the Page's Program", s.block->Application, "*", path)) ProgramChosen(dlg, s, path);
}

// Space alone switches the cursored column on and off, as the cross button does.
MRESULT EXPENTRY ColumnListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The state hangs on the dialog, not on the list itself, so it is looked up through the parent.
  const HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
  PageDialogState* s = StateOf(dlg);
  const USHORT flags = SHORT1FROMMP(mp1);
  // Key releases are left out, or one press of Space would switch the column twice.
  if (s && msg == WM_CHAR && !(flags & (KC_KEYUP | KC_CTRL | KC_ALT | KC_SHIFT)) && (flags & KC_VIRTUALKEY) &&
      SHORT2FROMMP(mp2) == VK_SPACE) {
    ToggleColumnItem(dlg, s->block->Columns, SelectedColumnItem(dlg));
    // TRUE marks the key as handled, and the list box's own procedure does not see it.
    return MRFROMLONG(TRUE);
  }
  // A message can arrive while the subclassing is under way, before the previous procedure is
  // stored; it then gets the default handling.
  return s && s->columnListPrevious ? s->columnListPrevious(hwnd, msg, mp1, mp2)
                                    : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY ProgramBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
  PageDialogState* s = StateOf(dlg);
  switch (msg) {
    case DM_DRAGOVER: return AcceptDrag();
    case DM_DROP:
      if (s) ProgramDroppedOnBox(dlg, *s, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
      return nullptr;
  }
  return s && s->programBoxPrevious ? s->programBoxPrevious(hwnd, msg, mp1, mp2)
                                    : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void InitDialog(HWND dlg, PageDialogBlock* block) {
  auto* s = new PageDialogState;
  s->block = block;
  // The state is attached before the controls are subclassed, since the new procedures look it up
  // as soon as they are called.
  WinSetWindowPtr(dlg, QWL_USER, s);
  s->defaultProgramIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, DefaultProgramIconId);
  s->programBoxPrevious = WinSubclassWindow(WinWindowFromID(dlg, ProgramBox), ProgramBoxProc);
  s->columnListPrevious = WinSubclassWindow(WinWindowFromID(dlg, ColumnList), ColumnListProc);
  // Measured once, for the drag messages that reach the dialog later; it holds as long as the
  // group stays where it is.
  s->dropArea = ControlArea(dlg, ProgramDropGroup);
  // The texts as shown are kept for OK: a field that still reads the same leaves the block's own
  // bytes alone.
  s->shownName = SetEntryText(dlg, PageNameField, block->PageName);
  s->shownInfo = SetEntryText(dlg, PageInfoField, block->PageInfo);
  WinSendDlgItemMsg(dlg, ProgramBox, SM_SETHANDLE, MPFROMP(block->AppIcon), nullptr);
  FillColumnList(dlg, block->Columns);
}

void Release(HWND dlg) {
  std::unique_ptr<PageDialogState> s(StateOf(dlg));
  if (!s) return;
  WinSetWindowPtr(dlg, QWL_USER, nullptr);
  // The controls get their own procedures back, because with the state gone the subclass
  // procedures could no longer find them.
  if (HWND box = WinWindowFromID(dlg, ProgramBox)) WinSubclassWindow(box, s->programBoxPrevious);
  if (HWND list = WinWindowFromID(dlg, ColumnList)) WinSubclassWindow(list, s->columnListPrevious);
  // The dropped icon is not freed here: the block's AppIcon still names it for the caller.
  if (s->defaultProgramIcon) WinDestroyPointer(s->defaultProgramIcon);
}

}  // namespace

MRESULT EXPENTRY PageDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PageDialogState* s = StateOf(hwnd);
  switch (msg) {
    case WM_INITDLG:
      InitDialog(hwnd, static_cast<PageDialogBlock*>(PVOIDFROMMP(mp2)));
      return MRFROMLONG(FALSE);
    case WM_MEASUREITEM:
      // Answered without the state, since an owner-drawn list can ask for its item height while
      // the dialog is being created, before WM_INITDLG.
      if (SHORT1FROMMP(mp1) == ColumnList) return MeasureColumnItem(hwnd);
      break;
    case WM_DRAWITEM:
      if (s && SHORT1FROMMP(mp1) == ColumnList)
        return DrawColumnItem(s->block->Columns, static_cast<POWNERITEM>(PVOIDFROMMP(mp2)));
      break;
    case WM_COMMAND: {
      if (!s) break;
      ColumnLayout& columns = s->block->Columns;
      const LONG sel = SelectedColumnItem(hwnd);
      switch (SHORT1FROMMP(mp1)) {
        // Up with item 3 selected swaps items 3 and 2. No bounds are checked here, so for item 0
        // the other index passed is -1.
        case ColumnUpButton: SwapColumnItems(hwnd, columns, sel, sel - 1); return nullptr;
        case ColumnDownButton: SwapColumnItems(hwnd, columns, sel, sel + 1); return nullptr;
        case ColumnDisplayButton: ToggleColumnItem(hwnd, columns, sel); return nullptr;
        case ids::BrowseProgramButton: BrowseForProgram(hwnd, *s); return nullptr;
        case DID_OK:
          // The program, its icon and the columns are in the block already; just the two texts
          // remain to be fetched.
          TakeEntryText(hwnd, PageNameField, s->shownName, s->block->PageName);
          TakeEntryText(hwnd, PageInfoField, s->shownInfo, s->block->PageInfo);
          WinDismissDlg(hwnd, DID_OK);
          return nullptr;
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return nullptr;
      }
      return nullptr;
    }
    case DM_DRAGOVER:
      if (s) return DragOverArea(hwnd, s->dropArea, mp2);
      break;
    case DM_DROP:
      // A drop that yields no file name gives an empty path, which ProgramChosen ignores.
      if (s) ProgramChosen(hwnd, *s, DroppedFileName(static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))));
      return nullptr;
    case WM_DESTROY: Release(hwnd); break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Returns DID_OK after OK and 0 after Cancel. The block reaches WM_INITDLG as the dialog's
// creation parameter and must live until this returns.
ULONG RunPageDialog(HWND owner, PageDialogBlock& block) {
  return WinDlgBox(HWND_DESKTOP, owner, PageDlgProc, NULLHANDLE, PageDialogId, &block);
}

}  // namespace tn
