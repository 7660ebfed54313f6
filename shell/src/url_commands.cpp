// "Record" / "Open URL" (Ctrl+U, a double click on the URL): the page's own program gets
// the URL as the run button gives it; without one, the desktop opens it, but only a web or
// mail address, since the key ring may come from someone else.
#include "document/url_check.h"
#include "main_window.h"
#include "resources/command_ids.h"
#include "views/page_manager.h"

namespace tn {
namespace {

constexpr char kRefused[] =
    "The URL is not opened: only http, https and mailto addresses are given to the desktop. Give the page "
    "a program of its own to open other kinds.";
constexpr char kFailed[] = "The desktop could not open the URL.";

void Tell(const char* text) {
  WinMessageBox(HWND_DESKTOP, MainFrame, text, "Open URL", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
}

}  // namespace

bool UrlCommand(USHORT id) {
  if (id != ids::OpenUrl) return false;
  ContainerClass* page = PageManager->CurrentPage();
  KeyRecord* record = page ? page->SelectedRecord() : nullptr;
  if (!record) return true;
  const char* url = record->Url ? record->Url : "";
  if (!page->Application.empty()) {
    PageManager->RunProgram(page->Application, url);
  } else if (!DesktopMayOpen(url)) {
    Tell(kRefused);
  } else if (!PmOpenUrl(url)) {
    Tell(kFailed);
  }
  return true;
}

}  // namespace tn
