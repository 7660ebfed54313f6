// The main frame's client: every command of the menu bar, the toolbar and the records'
// pop-up menu, and the closing of the window.
#include <cstdio>
#include <exception>

#include "document/file_messages.h"
#include "main_window.h"
#include "views/page_manager.h"
#include "resources/command_ids.h"

namespace tn {

HWND MainFrame = NULLHANDLE;

void ShowCommandError(const char* what) {
  WinMessageBox(HWND_DESKTOP, MainFrame, what && *what ? what : "An unexpected error occurred.",
                ErrorBoxTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

namespace {

void Dispatch(HWND hwnd, USHORT id) {
  if (LockCommand(hwnd, id)) return;
  // Nothing reaches the records of a locked key ring; Exit ends the program as before.
  if (IsLocked() && id != ids::Exit) return;
  if (FileCommand(hwnd, id) || PageCommand(hwnd, id) || RecordCommand(hwnd, id) || PassphraseCommand(hwnd, id) ||
      ExchangeCommand(hwnd, id) || SettingsCommand(hwnd, id))
    return;
  if (PageTurningCommand(id) || UrlCommand(id) || UndoCommand(id) || FindCommand(id)) return;
  // Anything else, the empty menu bar item 4 among them, is ignored.
}

void Command(HWND hwnd, USHORT id) {
  FindBeforeCommand();
  Dispatch(hwnd, id);
  FindAfterCommand();
}

}  // namespace

int RunExitCode = 0;

// A save that wrote nothing (a full disk) or failed by an error keeps the program running
// with the key ring in memory, so that the user can make room or save it elsewhere.
void SaveAndQuit(HWND client, MPARAM quitParameter) {
  ForgetPendingAutoSave(client);
  bool saved = false;
  try {
    saved = PageManager->SaveDocument();
  } catch (const std::exception& e) {
    ShowCommandError(e.what());
  }
  if (!saved) {
    if (!StopRequestedBySignal()) return;
    std::fputs("tnpad: stopped by a signal while the key ring could not be saved; "
               "the changes since its last save are lost\n",
               stderr);
    RunExitCode = 1;
  }
  WinPostMsg(client, WM_QUIT, nullptr, quitParameter);
}

MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: try { Command(hwnd, SHORT1FROMMP(mp1));
      } catch (const std::exception& e) {
        ShowCommandError(e.what());
      }
      return nullptr;
    case WM_CLOSE: SaveAndQuit(hwnd); return nullptr;
    case WM_SIZE: FitLockPanel(); break;
    case WM_TIMER:
      if (IsAutoSaveTimer(LONGFROMMP(mp1))) {
        SaveAfterChanges(hwnd);
        return nullptr;
      }
      if (LockTimer(hwnd, LONGFROMMP(mp1))) return nullptr;
      break;
  }
  return CallPreviousProc(hwnd, msg, mp1, mp2);
}

}  // namespace tn
