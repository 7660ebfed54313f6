// The texts under the main toolbar's buttons, when the settings ask for them: string
// TBSTR_TEXT + n (the kit's toolbars) for button n. Short, as a toolbar has little room.
#include <utility>

#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {
namespace {
constexpr ULONG kToolbarTexts = 16384;  // TBSTR_TEXT of kit/toolbar.h
}

void RegisterToolbarTexts() {
  const std::pair<ULONG, const char*> texts[] = {
      {ids::Load, "Open"},
      {ids::Save, "Save"},
      {ids::SaveAs, "Save as"},
      {ids::ConfigureRecord, "Record"},
      {ids::ConfigurePage, "Page"},
      {ids::ShowExpired, "Expired"},
      {ids::RunProgram, "Run"},
      {ids::Exit, "Exit"},
      {ids::ShowHidePasswords, "Show"},
  };
  for (const auto& [button, text] : texts) PmAddStringResource(NULLHANDLE, kToolbarTexts + button, text);
}

}  // namespace tn
