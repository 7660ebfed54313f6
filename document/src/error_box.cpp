/*
 * Shows the messages of loading and saving. Error texts pass through ShowErrorBox, which hands
 * them to the innermost living ErrorBoxCapture, if there is one, instead of opening a box; notices
 * are shown regardless.
 */
#include "error_box.h"

#include "document/file_messages.h"
#include "pm/resources.h"
#include "pm/services.h"

namespace tn {

static_assert(ErrorBoxStyle == (MB_CANCEL | MB_ICONHAND), "one Cancel button and the error icon");

std::string MessageTableText(std::uint32_t id) {
  char text[80];  // the size of the program's message buffers
  const LONG length = WinLoadMessage(WinQueryAnchorBlock(HWND_DESKTOP), NULLHANDLE, id, sizeof text, text);
  // No entry gives an empty string, which ShowErrorMessage turns into a text of its own.
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

namespace {
// The top of a stack linked through outer_; null means that boxes are shown.
ErrorBoxCapture* g_capture = nullptr;
}  // namespace

ErrorBoxCapture::ErrorBoxCapture() : outer_(g_capture) { g_capture = this; }
// Puts back the capture that was current before, so captures must end in the reverse order of
// their making, as local objects do.
ErrorBoxCapture::~ErrorBoxCapture() { g_capture = outer_; }

void ErrorBoxCapture::Keep(const std::string& text) {
  if (text_.empty()) text_ = text;
}

void ShowErrorBox(const std::string& text) {
  if (g_capture) return g_capture->Keep(text);
  WinMessageBox(HWND_DESKTOP, NULLHANDLE, text.c_str(), ErrorBoxTitle, 0, ErrorBoxStyle);
}

void ShowNoticeBox(const std::string& text) {
  WinMessageBox(HWND_DESKTOP, NULLHANDLE, text.c_str(), "tnpad", 0, MB_OK | MB_INFORMATION);
}

void ShowErrorMessage(std::uint32_t id) {
  std::string text = MessageTableText(id);
  // A program built without its message table still says that something went wrong.
  if (text.empty()) text = "Message " + std::to_string(id) + " of the program is missing.";
  ShowErrorBox(text);
}

}  // namespace tn
