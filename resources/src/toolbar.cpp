// The main toolbar's buttons: bitmap n and hint string n for button n. The desktop's icon
// theme draws them where it has a fitting icon; the built-in drawings stand in otherwise.
#include "resource_defs.h"
#include "resources/command_ids.h"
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
      {ids::Load, "document-open", embedded::tb_open, " Open existing file "},
      {ids::Save, "document-save", embedded::tb_save, " Save file "},
      {ids::SaveAs, "document-save-as", embedded::tb_save_as, " Save file with new name "},
      {ids::ConfigureRecord, "document-properties", embedded::tb_record, "Record configuration"},
      {ids::ConfigurePage, "document-page-setup", embedded::tb_page_setup, "Page configuration"},
      {ids::ShowExpired, "view-filter", embedded::tb_filter, "Filter expired records"},
      {ids::RunProgram, "system-run", embedded::tb_execute, "Execute program"},
      {ids::Exit, "application-exit", embedded::tb_exit, " Exit application "},
      {ids::ShowHidePasswords, "view-visible", embedded::tb_reveal, "Show/Hide Passwords"},
  };
  for (const ToolbarButton& b : buttons) {
    PmAddBitmapResource(NULLHANDLE, b.id, ThemedImage(b.themeIcon, b.fallback, kButtonImageSize));
    PmAddStringResource(NULLHANDLE, b.id, b.hint);
  }
}

}  // namespace tn
