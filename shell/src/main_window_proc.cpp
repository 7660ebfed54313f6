// The main frame's client: every command of the menu bar, the toolbar and the records'
// pop-up menu, and the closing of the window.
#include <exception>

#include "document/file_messages.h"
#include "main_window.h"
#include "views/page_manager.h"

namespace tn {

HWND MainFrame = NULLHANDLE;

void ShowCommandError(const char* what) {
  WinMessageBox(HWND_DESKTOP, MainFrame, what && *what ? what : "An unexpected error occurred.",
                ErrorBoxTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

namespace {

void Dispatch(HWND hwnd, USHORT id) {
  if (FileCommand(hwnd, id) || PageCommand(hwnd, id) || RecordCommand(hwnd, id)) return;
  if (PageTurningCommand(id) || UrlCommand(id) || UndoCommand(id) || FindCommand(id)) return;
  // Anything else, the empty menu bar item 4 among them, is ignored.
}

void Command(HWND hwnd, USHORT id) {
  FindBeforeCommand();
  Dispatch(hwnd, id);
  FindAfterCommand();
}

// The key ring is saved, then the program ends. A save that fails by an error keeps the
// program running with the key ring in memory, so nothing is lost.
void SaveAndQuit(HWND hwnd) {
  PageManager->SaveDocument();
  WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
}

}  // namespace

MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: try { Command(hwnd, SHORT1FROMMP(mp1));
      } catch (const std::exception& e) {
        ShowCommandError(e.what());
      }
      return nullptr;
    case WM_CLOSE: try { SaveAndQuit(hwnd);
      } catch (const std::exception& e) {
        ShowCommandError(e.what());
      }
      return nullptr;
    case WM_TIMER:
      if (IsPasswordTimer(LONGFROMMP(mp1))) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, LONGFROMMP(mp1));
        ClearPasswordFromClipboard();
        return nullptr;
      }
      break;
  }
  return CallPreviousProc(hwnd, msg, mp1, mp2);
}

}  // namespace tn
