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
                              {Ctrl, 'o', 257},                               // Load...
                              {Ctrl, 's', 258},                               // Save...
                              {CtrlShift, 's', 259},                          // Save as...
                              {Ctrl, 'q', 264},                               // Exit...
                              {Ctrl, 'l', ids::Lock},                         // Lock
                              {Ctrl, 'z', ids::UndoDelete},                   // Undo Delete
                              {Ctrl, 'f', ids::Find},                         // Find
                              {CtrlShift, 'n', 281},                          // Page / New
                              {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEUP, ids::PreviousPage},
                              {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEDOWN, ids::NextPage},
                              {Ctrl, 'n', 291},                               // Record / New
                              {AF_VIRTUALKEY, VK_DELETE, 292},                // Record / Delete
                              {Ctrl, 'e', 260},                               // Configure Record
                              {Ctrl, 'c', 436},                               // Copy Password
                              {Ctrl, 'b', 437},                               // Copy User
                              {Ctrl, 'u', ids::OpenUrl},                      // Open URL
                              {Ctrl, 'r', 263},                               // Run Program
                              {Ctrl, 'h', 265},                               // Show/Hide Passwords
                          });
}

}  // namespace tn
