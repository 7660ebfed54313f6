// The shell's services on the page manager: the frame title, the message texts, saving,
// starting a page's program and the clipboard.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "pm/pm.h"
#include "views/page_manager.h"

namespace tn {
namespace {

constexpr char kTitlePrefix[] = "TresnikMini-----";
constexpr char kOptionLikeArgument[] =
    "The page's program is not started: the record's URL begins with \"-\", which the program would take "
    "for an option.";

// The texts of messages 1500 and 1501, as the load and save flow shows them.
char LoadErrorText[80];
char SaveErrorText[80];

// Whatever happens in between, the tree is released again: it holds every password.
struct TreeRelease {
  TnXMLDocClass& document;
  ~TreeRelease() { document.FreeTree(); }
};

// Returns to the directory it was made in.
class DirectoryKeeper {
 public:
  DirectoryKeeper() : fd_(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~DirectoryKeeper() {
    if (fd_ < 0) return;
    [[maybe_unused]] int rc = fchdir(fd_);
    close(fd_);
  }
  DirectoryKeeper(const DirectoryKeeper&) = delete;
  DirectoryKeeper& operator=(const DirectoryKeeper&) = delete;
  // Without a way back the directory must not change: later saves of relative names
  // would land in the program's directory.
  bool CanReturn() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

void TnPageManegerClass::SetFileName(const std::string& name) {
  Document.AssignFileName(name);
  WinSetWindowText(Frame, (kTitlePrefix + name + (Document.ReadOnly ? " (read-only)" : "")).c_str());
}

void TnPageManegerClass::LoadMessageTexts() {
  const bool load = WinLoadMessage(AnchorBlock, NULLHANDLE, 1500, sizeof LoadErrorText, LoadErrorText) > 0;
  const bool save = WinLoadMessage(AnchorBlock, NULLHANDLE, 1501, sizeof SaveErrorText, SaveErrorText) > 0;
  if (!load || !save) std::fputs("tnpad: the program's message table is missing\n", stderr);
}

bool TnPageManegerClass::SaveDocument() {
  // A text still being edited in place belongs in what is saved: every save, also the
  // one on the way out, takes it first.
  for (const auto& page : Pages) WinSendMsg(page->CnrWindow, CM_CLOSEEDIT, nullptr, nullptr);
  if (!Document.PrepareSave()) return true;
  TreeRelease release{Document};
  BuildDocument();
  // A key ring that landed in "NOW-WORK" is on the disk all the same.
  return SaveIfPopulated() || !AnyPagePopulated() || !Document.LastSaveWroteNothing();
}

void TnPageManegerClass::RunProgram(const std::string& program, const std::string& argument) {
  if (program.empty()) return;
  // A leading "-" would make the argument an option of the program.
  if (!argument.empty() && argument[0] == '-') {
    std::fprintf(stderr, "tnpad: %s is not started: its argument begins with \"-\"\n", program.c_str());
    WinMessageBox(HWND_DESKTOP, Frame, kOptionLikeArgument, "Error Message", 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
    return;
  }
  const std::size_t slash = program.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string()
                                : slash == 0               ? std::string("/")
                                                           : program.substr(0, slash);
  const std::string fileName = slash == std::string::npos ? program : program.substr(slash + 1);

  // The program starts in its own directory; a directory that cannot be entered is ignored.
  // Once inside, it is started as "./name", so that PATH never picks another program.
  DirectoryKeeper keeper;
  const bool entered = !directory.empty() && keeper.CanReturn() && chdir(directory.c_str()) == 0;
  const std::string started = entered ? "./" + fileName : program;
  std::string arguments = fileName;
  arguments += '\0';
  arguments += argument;
  arguments += '\0';
  arguments += '\0';
  RESULTCODES result{};
  char failed[256] = "";
  if (DosExecPgm(failed, sizeof failed, EXEC_ASYNCRESULT, arguments.c_str(), nullptr, &result,
                 started.c_str()) != 0)
    std::fprintf(stderr, "tnpad: %s cannot be started\n", program.c_str());
}

void TnPageManegerClass::CopyToClipboard(const char* text) {
  if (!text) text = "";
  if (!WinOpenClipbrd(AnchorBlock)) return;
  void* block = nullptr;
  const std::size_t size = std::strlen(text) + 1;
  if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(size), PAG_COMMIT | OBJ_GIVEABLE | PAG_WRITE) !=
      0) {
    WinCloseClipbrd(AnchorBlock);
    return;
  }
  std::memcpy(block, text, size);
  WinEmptyClipbrd(AnchorBlock);
  WinSetClipbrdData(AnchorBlock, reinterpret_cast<LHANDLE>(block), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(AnchorBlock);
}

}  // namespace tn
