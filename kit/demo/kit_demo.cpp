// A frame made of nested cells: a list beside an editor above a fixed status line, with a
// toolbar docked at the top. Drag the bars, click them with mouse button 2, drag the
// toolbar by its grip to any edge or away, double-click its grip while it floats.
#include "kit_demo.h"
#include <string>
#include "kit/kit.h"

namespace {

// Set once the frame exists and 0 before and after, which is how KitDemoFrame tells whether there
// is a window.
HWND g_frame = 0;

const CellDef kListPane = {CELL_CONTROL, WC_LISTBOX, "",      WS_VISIBLE, kDemoList,
                           nullptr,      nullptr,    nullptr, nullptr,    0};
const CellDef kEditorPane = {
    CELL_CONTROL, WC_MLE,  "",      WS_VISIBLE | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP,
    kDemoEditor,  nullptr, nullptr, nullptr,
    nullptr,      0};
const CellDef kStatusPane = {CELL_CONTROL,
                             WC_STATIC,
                             "Point at a toolbar button for its hint.",
                             WS_VISIBLE | SS_TEXT | DT_VCENTER,
                             kDemoStatus,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             0};
// The editor above a status line of fixed height, behind a sunken bar.
const CellDef kRightCell = {CELL_STACKED | CELL_BAR | CELL_FIXED | CELL_FIXFIRST,
                            nullptr,
                            "",
                            0,
                            110,
                            &kStatusPane,
                            &kEditorPane,
                            nullptr,
                            nullptr,
                            26};

MRESULT EXPENTRY DemoClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The split of 3 gives the list 30 percent of the width and the right cell the rest. The right
// cell is itself a cell definition, which is what nests the status line and editor inside this
// one.
const CellDef kMainLayout = {
    CELL_SIDEBYSIDE | CELL_BAR | CELL_SPLIT(3),
    nullptr,
    "Layout kit demo",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST,
    kDemoFrame,
    &kListPane,
    &kRightCell,
    nullptr,
    DemoClientProc,
    0};

// Each number names a button's bitmap, hint and command alike; the 0 ends the list and must stay
// last.
const ULONG kButtons[] = {301, 302, 303, TBID_SEPARATOR, 304, 305, TBID_SEPARATOR, 306, 0};
const ToolbarDef kToolbar = {TB_HINTS | TB_TOP, kDemoToolbar, kButtons};

void ShowStatus(const std::string& text) {
  // The status line sits in the nested cell, so it is searched for through the whole tree from the
  // main frame.
  if (HWND status = FindWindowById(g_frame, kDemoStatus)) WinSetWindowText(status, text.c_str());
}

// Installed on the main cell's client window, in front of the kit's own procedure. It takes the
// commands of the menu and the toolbar, and the close request.
MRESULT EXPENTRY DemoClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: {
      USHORT id = SHORT1FROMMP(mp1);
      if (id == kDemoExit) {
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
      }
      // Starts empty, so a command without a string resource shows just "Pressed: ".
      char hint[32] = "";
      WinLoadString(0, NULLHANDLE, id, sizeof hint, hint);
      ShowStatus(std::string("Pressed: ") + hint);
      return nullptr;
    }
    case WM_CLOSE: WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr); return nullptr;
    // The client window is also the cell's bar, so dragging and turning the layout depend on the
    // rest being passed on.
    default: return CallPreviousProc(hwnd, msg, mp1, mp2);
  }
}

// Needs g_frame to be set already, as both panes are looked up from it.
void FillPanes() {
  HWND list = FindWindowById(g_frame, kDemoList);
  for (const char* item : {"Inbox", "Drafts", "Archive", "Receipts", "Travel", "Recipes"})
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item));
  WinSetWindowText(FindWindowById(g_frame, kDemoEditor),
                   "Drag the bar between the list and this text to share the width anew; click it "
                   "with mouse button 2 to turn the layout.\n\nDrag the toolbar by its grip to any "
                   "edge of the window, or away from it to let it float; double-click the grip of "
                   "a floating toolbar to turn it between a row and a column.");
}

}  // namespace

HWND KitDemoFrame() { return g_frame; }

int KitDemoMain() {
  const int rc = PmRunProgram([](HAB hab) {
    // The order matters: creating the frame uses the menu resource and the registered window
    // classes, and the toolbar needs the finished frame to dock against.
    AddKitDemoResources();
    RegisterKitClasses(hab);
    g_frame = CreateCell(0, HWND_DESKTOP, &kMainLayout);
    // When creation fails, the steps that need a window are skipped and the 0 is handed back to
    // PmRunProgram.
    if (g_frame) {
      AttachToolbar(g_frame, &kToolbar);
      FillPanes();
      PmCentreFrame(g_frame);
    }
    return g_frame;
  });
  // The window does not outlast the run, so its handle must not be given out afterwards.
  g_frame = 0;
  return rc;
}
