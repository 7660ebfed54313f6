// Accelerator table 255: the main window's keys, in the desktop's conventions. Each menu
// item of these commands shows its key after a tab.
#include "pm/accel.h"
#include "pm/messages.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {

void RegisterAccelTable() {
  constexpr USHORT Ctrl = AF_CHAR | AF_CONTROL;
  constexpr USHORT CtrlShift = AF_CHAR | AF_CONTROL | AF_SHIFT;
  PmAddAccelTableResource(NULLHANDLE, ids::MainAccelTable,
                          {
                              {Ctrl, 'o', ids::Load},          // Load...
                              {Ctrl, 's', ids::Save},          // Save...
                              {CtrlShift, 's', ids::SaveAs},   // Save as...
                              {Ctrl, 'q', ids::Exit},          // Exit...
                              {Ctrl, 'l', ids::Lock},          // Lock
                              {Ctrl, 'z', ids::UndoDelete},    // Undo Delete
                              {Ctrl, 'f', ids::Find},          // Find
                              {CtrlShift, 'n', ids::NewPage},  // Page / New
                              {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEUP, ids::PreviousPage},
                              {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEDOWN, ids::NextPage},
                              {Ctrl, 'n', ids::NewRecord},                    // Record / New
                              {AF_VIRTUALKEY, VK_DELETE, ids::DeleteRecord},  // Record / Delete
                              {Ctrl, 'e', ids::ConfigureRecord},              // Configure Record
                              {Ctrl, 'c', ids::CopyPassword},                 // Copy Password
                              {Ctrl, 'b', ids::CopyUser},                     // Copy User
                              {Ctrl, 'u', ids::OpenUrl},                      // Open URL
                              {Ctrl, 'r', ids::RunProgram},                   // Run Program
                              {Ctrl, 'h', ids::ShowHidePasswords},            // Show/Hide Passwords
                          });
}

}  // namespace tn
