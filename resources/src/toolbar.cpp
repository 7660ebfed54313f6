// The main toolbar's buttons: bitmap n and hint string n for button n. The desktop's icon
// theme draws them where it has a fitting icon; the built-in drawings stand in otherwise.
#include "resource_defs.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {
namespace {

// The toolbar's buttons are the size of a current desktop's small toolbar icons.
constexpr int kButtonImageSize = 22;

struct ToolbarButton {
  ULONG id;
  const char* themeIcon;
  const EmbeddedImage& fallback;
  const char* hint;
};

}  // namespace

void RegisterToolbar() {
  const ToolbarButton buttons[] = {
      {257, "document-open", embedded::tb_open, " Open existing file "},
      {258, "document-save", embedded::tb_save, " Save file "},
      {259, "document-save-as", embedded::tb_save_as, " Save file with new name "},
      {260, "document-properties", embedded::tb_record, "Record configuration"},
      {261, "document-page-setup", embedded::tb_page_setup, "Page configuration"},
      {262, "view-filter", embedded::tb_filter, "Filter expired records"},
      {263, "system-run", embedded::tb_execute, "Execute program"},
      {264, "application-exit", embedded::tb_exit, " Exit application "},
      {265, "view-visible", embedded::tb_reveal, "Show/Hide Passwords"},
  };
  for (const ToolbarButton& b : buttons) {
    PmAddBitmapResource(NULLHANDLE, b.id, ThemedImage(b.themeIcon, b.fallback, kButtonImageSize));
    PmAddStringResource(NULLHANDLE, b.id, b.hint);
  }
}

}  // namespace tn
