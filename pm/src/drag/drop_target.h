// Files dropped from outside: Qt's drag events on any of our windows become DM_DRAGOVER,
// DM_DRAGLEAVE and DM_DROP to the window under the pointer.
#pragma once

#include <utility>
#include <vector>

#include "pm/types.h"

namespace pm_drag {
// Installs the translation (once per application object).
void InstallDropTarget();
// DM_ENDCONVERSATION messages that targets sent back: (item id, DMFL_ flags).
const std::vector<std::pair<ULONG, ULONG>>& EndedConversations();
void ForgetConversations();
}  // namespace pm_drag
