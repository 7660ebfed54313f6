// The program's life: the command line, the main window with its first page, the start-up
// question about encryption, the file named on the command line, the message loop and the
// way out.
#include <cstdio>
#include <memory>

#include "dialogs/password_dialog.h"
#include "document/record_fields.h"
#include "kit/menu_items.h"
#include "main_window.h"
#include "resources/resources.h"
#include "runtime/system.h"
#include "shell/tnpad.h"
#include "views/page_client.h"
#include "views/page_manager.h"
#include "views/page_menu_ids.h"

namespace tn {
namespace {

void AskForEncryption(TnXMLDocClass& document) {
  PasswordAnswer answer;
  RunPasswordDialog(MainFrame, answer);
  document.Encrypted = answer.UseEncryption;
  document.FilePassphrase = answer.Passphrase;
}

void PlaceFrame(HWND frame, const SWP& desktop) {
  WinSetWindowPos(frame, 0, desktop.x + desktop.cx / 8, desktop.y + desktop.cy / 8, (desktop.cx / 4) * 3,
                  (desktop.cy / 4) * 3, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

// Steps from a made main frame to the end of the message loop.
void Run(HAB hab, const std::string& commandLineFile) {
  HWND notebook = FindWindowById(MainFrame, NotebookId);
  auto manager = std::make_unique<TnPageManegerClass>(notebook);
  PageManager = manager.get();
  PageManager->AnchorBlock = hab;
  PageManager->LoadMessageTexts();
  PageManager->Frame = MainFrame;
  PageManager->AddBlankPage(PageCellDef);
  // The menu resource's "blank" places go; the first page's own items stay.
  HWND menu = WinWindowFromID(MainFrame, FID_MENU);
  DeleteMenuItem(PageItemId(PageItemKind::MainMove, 0), MoveToSubmenuId, menu);
  DeleteMenuItem(PageItemId(PageItemKind::MainCopy, 0), CopyToSubmenuId, menu);

  SWP desktop{};
  WinQueryWindowPos(HWND_DESKTOP, &desktop);
  PlaceFrame(MainFrame, desktop);

  HWND client = WinWindowFromID(MainFrame, FID_CLIENT);
  WatchStopRequests(client);
  if (AsksForEncryption(commandLineFile)) AskForEncryption(PageManager->Document);
  if (!PageManager->Document.Encrypted) {
    EnableMenuItem(MainFrame, 256, 266, false);
    EnableMenuItem(MainFrame, 256, 267, false);
  }
  if (!commandLineFile.empty() && FileExists(commandLineFile)) {
    try {
      PageManager->LoadPages(PageCellDef, commandLineFile);
    } catch (const std::exception& e) {
      ShowCommandError(e.what());
    }
  }

  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);

  StopWatchingStopRequests();
  ClearPasswordFromClipboard();
  WinDestroyWindow(MainFrame);
  MainFrame = NULLHANDLE;
  // The pages' records and the passphrase are wiped as they go.
  PageManager = nullptr;
  manager.reset();
}

}  // namespace

int TnpadMain(int argc, char** argv) {
  // A core dump would hold the key ring in the clear.
  if (!DisableCoreDumps()) std::fputs("tnpad: core dumps could not be switched off\n", stderr);
  SetCommandLine(argc, argv);
  const std::string commandLineFile = ParamCount() >= 1 ? ParamStr(1) : std::string();
  SetupRecordFieldDefaults();

  HAB hab = WinInitialize(0);
  if (!hab) {
    std::fputs("tnpad: the window system cannot be initialised\n", stderr);
    return -1;
  }
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    std::fputs("tnpad: the window system gives no message queue\n", stderr);
    WinTerminate(hab);
    return -2;
  }
  RegisterResources();
  RegisterKitClasses(hab);
  MainFrame = CreateCell(NULLHANDLE, HWND_DESKTOP, &MainLayout);
  int exitCode = 0;
  if (MainFrame) {
    AttachToolbar(MainFrame, &MainToolbar);
    Run(hab, commandLineFile);
  } else {
    // Not a success: nothing was shown and no key ring could be opened.
    std::fputs("tnpad: the main window cannot be created\n", stderr);
    exitCode = 1;
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return exitCode;
}

}  // namespace tn
