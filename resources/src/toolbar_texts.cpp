// The texts under the main toolbar's buttons, when the settings ask for them: string
// TBSTR_TEXT + n (the kit's toolbars) for button n. Short, as a toolbar has little room.
#include <utility>

#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {
namespace {
constexpr ULONG kToolbarTexts = 16384;  // TBSTR_TEXT of kit/toolbar.h
}

void RegisterToolbarTexts() {
  const std::pair<ULONG, const char*> texts[] = {
      {257, "Open"},   {258, "Save"},   {259, "Save as"}, {260, "Record"}, {261, "Page"},
      {262, "Expired"}, {263, "Run"},   {264, "Exit"},    {265, "Show"},
  };
  for (const auto& [button, text] : texts) PmAddStringResource(NULLHANDLE, kToolbarTexts + button, text);
}

}  // namespace tn
