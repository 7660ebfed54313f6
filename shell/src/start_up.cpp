// The program's life: the command line, the main window with its first page, the start-up
// question about encryption, the file named on the command line, the message loop and the
// way out.
#include <cstdio>
#include <memory>

#include "dialogs/password_dialog.h"
#include "document/record_fields.h"
#include "kit/menu_items.h"
#include "main_window.h"
#include "pm/lastresort.h"
#include "pm/program.h"
#include "resources/command_ids.h"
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

// The main window with its first page, the start-up question and the file named on the
// command line; the main frame, or none when it cannot be made.
HWND CreateMainWindow(HAB hab, const std::string& commandLineFile,
                      std::unique_ptr<TnPageManegerClass>& manager) {
  RegisterResources();
  RegisterKitClasses(hab);
  MainFrame = CreateCell(NULLHANDLE, HWND_DESKTOP, &MainLayout);
  if (!MainFrame) {
    // Not a success: nothing was shown and no key ring could be opened.
    std::fputs("tnpad: the main window cannot be created\n", stderr);
    return NULLHANDLE;
  }
  AttachToolbar(MainFrame, &MainToolbar);
  WinSetAccelTable(hab, WinLoadAccelTable(hab, NULLHANDLE, ids::MainAccelTable), MainFrame);
  CreateFindWindows(MainFrame);
  manager = std::make_unique<TnPageManegerClass>(FindWindowById(MainFrame, NotebookId));
  PageManager = manager.get();
  PageManager->AnchorBlock = hab;
  PageManager->LoadMessageTexts();
  PageManager->Frame = MainFrame;
  PageManager->AddBlankPage(PageCellDef);
  // The menu resource's "blank" places go; the first page's own items stay.
  HWND menu = WinWindowFromID(MainFrame, FID_MENU);
  DeleteMenuItem(PageItemId(PageItemKind::MainMove, 0), MoveToSubmenuId, menu);
  DeleteMenuItem(PageItemId(PageItemKind::MainCopy, 0), CopyToSubmenuId, menu);
  PmCentreFrame(MainFrame);

  WatchStopRequests(WinWindowFromID(MainFrame, FID_CLIENT));
  if (AsksForEncryption(commandLineFile)) AskForEncryption(PageManager->Document);
  // Told to stop while the question was open: the program ends without reading the file,
  // which the unanswered question could only misread.
  QMSG quit;
  if (WinPeekMsg(hab, &quit, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return MainFrame;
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
  FocusRecords();
  return MainFrame;
}

}  // namespace

int TnpadMain(int argc, char** argv) {
  // A core dump would hold the key ring in the clear.
  if (!DisableCoreDumps()) std::fputs("tnpad: core dumps could not be switched off\n", stderr);
  SetCommandLine(argc, argv);
  const std::string commandLineFile = ParamCount() >= 1 ? ParamStr(1) : std::string();
  SetupRecordFieldDefaults();
  // The desktop finds tnpad.desktop and the program's icon by this name, however the
  // program was started.
  PmSetProgramName("tnpad");

  // An error that escapes a window procedure is shown, and the key ring stays in memory
  // to be saved when the program ends.
  const PmExceptionHandler previousHandler = PmSetExceptionHandler(
      [](std::exception_ptr error) { ShowCommandError(PmExceptionText(error).c_str()); });
  std::unique_ptr<TnPageManegerClass> manager;
  const int exitCode = PmRunProgram([&](HAB hab) { return CreateMainWindow(hab, commandLineFile, manager); },
                                    [&](HWND) {
                                      StopWatchingStopRequests();
                                      ClearPasswordFromClipboard();
                                      // The pages go with their windows still there; the
                                      // records' texts and the passphrase are wiped.
                                      manager.reset();
                                    });
  MainFrame = NULLHANDLE;
  manager.reset();
  PmSetExceptionHandler(previousHandler);
  if (exitCode == -1) std::fputs("tnpad: the window system cannot be initialised\n", stderr);
  if (exitCode == -2) std::fputs("tnpad: the window system gives no message queue\n", stderr);
  return exitCode;
}

}  // namespace tn
