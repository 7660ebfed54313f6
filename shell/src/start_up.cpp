// The program's life: the command line, the main window with its first page, the start-up
// question about encryption, the file named on the command line, the message loop and the
// way out.
#include <cstdio>
#include <memory>

#include "dialogs/password_dialog.h"
#include "document/encrypted_file.h"
#include "document/record_fields.h"
#include "kit/menu_items.h"
#include "main_window.h"
#include "pm/lastresort.h"
#include "pm/program.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "runtime/signals.h"
#include "runtime/system.h"
#include "settings/settings.h"
#include "shell/tnpad.h"
#include "views/page_client.h"
#include "views/page_manager.h"
#include "views/page_menu_ids.h"

namespace tn {
namespace {

// The start-up question. An encrypted file is opened inside it under each passphrase
// typed, until one opens it or the user gives up, which leaves the run plain; a key ring
// still to be made has its passphrase typed twice. True when the file named was opened.
bool AskForEncryption(const std::string& file) {
  TnXMLDocClass& document = PageManager->Document;
  PasswordAnswer answer;
  if (KeyRingBytesOf(file) != KeyRingBytes::Encrypted) {
    answer.AskTwice = true;
    answer.Message =
        "Encrypt the new key ring? Type its passphrase twice: without it the key ring cannot be "
        "opened again. Or choose \"Don't encrypt\".";
    RunPasswordDialog(MainFrame, answer);
    document.Encrypted = answer.UseEncryption;
    document.SetPassphrase(answer.Passphrase);
    answer.Wipe();
    return false;
  }
  answer.Message = "The key ring " + file + " is encrypted: type its passphrase.";
  return LoadAskingPassphrase(file, answer);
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
  ApplySettings();
  PageManager->AddBlankPage(PageCellDef);
  // The menu resource's "blank" places go; the first page's own items stay.
  HWND menu = WinWindowFromID(MainFrame, FID_MENU);
  DeleteMenuItem(PageItemId(PageItemKind::MainMove, 0), MoveToSubmenuId, menu);
  DeleteMenuItem(PageItemId(PageItemKind::MainCopy, 0), CopyToSubmenuId, menu);
  PmCentreFrame(MainFrame);

  WatchStopRequests(WinWindowFromID(MainFrame, FID_CLIENT));
  WatchForLock(WinWindowFromID(MainFrame, FID_CLIENT));
  // Another tnpad holds the file, and the user would rather leave it alone: nothing is asked.
  const bool opens = !commandLineFile.empty() && FileExists(commandLineFile);
  if (opens && !ClaimKeyRing(commandLineFile, KeyRingUse::Open)) {
    WinPostMsg(WinWindowFromID(MainFrame, FID_CLIENT), WM_QUIT, nullptr, nullptr);
    return MainFrame;
  }
  const bool opened = AsksForEncryption(commandLineFile) && AskForEncryption(commandLineFile);
  // Told to stop while the question was open: the program ends without reading the file,
  // which the unanswered question could only misread.
  QMSG quit;
  if (WinPeekMsg(hab, &quit, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return MainFrame;
  ShowEncryptionCommands(PageManager->Document.Encrypted);
  // An encrypted file whose passphrase was not given is left alone. A folder is tried too,
  // so that it is refused with the message a named pipe gets; only a name that leads
  // nowhere is the name of a key ring still to be made.
  const bool folder = !commandLineFile.empty() && DirectoryExists(commandLineFile);
  if (opens && !opened && HoldsEncryptedKeyRing(commandLineFile)) {
    ForgetKeyRing();
  } else if (!opened && (opens || folder)) {
    bool loaded = false;
    try {
      loaded = PageManager->LoadPages(PageCellDef, commandLineFile);
    } catch (const std::exception& e) {
      ShowCommandError(e.what());
    }
    // The run goes on without the file: another tnpad may open it.
    if (!loaded) ForgetKeyRing();
  }
  NameKeyRingToBe(opens || folder ? std::string() : commandLineFile);
  WatchChanges(WinWindowFromID(MainFrame, FID_CLIENT));
  FocusRecords();
  return MainFrame;
}

}  // namespace

int TnpadMain(int argc, char** argv) {
  IgnoreBrokenPipes();
  // A core dump would hold the key ring in the clear.
  if (!DisableCoreDumps()) std::fputs("tnpad: core dumps could not be switched off\n", stderr);
  SetCommandLine(argc, argv);
  const std::string commandLineFile = ParamCount() >= 1 ? ParamStr(1) : std::string();
  SetupRecordFieldDefaults();
  TnSettings::Current() = LoadSettings();
  // The desktop finds tnpad.desktop and the program's icon by this name, however the
  // program was started.
  PmSetProgramName("tnpad");

  // An error that escapes a window procedure is shown, and the key ring stays in memory
  // to be saved when the program ends.
  const PmExceptionHandler previousHandler = PmSetExceptionHandler(
      [](std::exception_ptr error) { ShowCommandError(PmExceptionText(error).c_str()); });
  std::unique_ptr<TnPageManegerClass> manager;
  RunExitCode = 0;
  int exitCode = PmRunProgram([&](HAB hab) { return CreateMainWindow(hab, commandLineFile, manager); },
                                    [&](HWND) {
                                      StopWatchingStopRequests();
                                      StopWatchingForLock();
                                      ClearPasswordFromClipboard();
                                      // The pages go with their windows still there; the
                                      // records' texts and the passphrase are wiped.
                                      manager.reset();
                                    });
  MainFrame = NULLHANDLE;
  manager.reset();
  // Only now, with nothing left that could save, may another tnpad take the key ring.
  ForgetKeyRing();
  PmSetExceptionHandler(previousHandler);
  if (exitCode == 0) exitCode = RunExitCode;
  if (exitCode == -1) std::fputs("tnpad: the window system cannot be initialised\n", stderr);
  if (exitCode == -2) std::fputs("tnpad: the window system gives no message queue\n", stderr);
  return exitCode;
}

}  // namespace tn
