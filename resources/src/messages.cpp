// The message table: the texts the load and save flow shows in its error message box.
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {

void RegisterMessageTable() {
  // A key ring file that cannot be opened for reading.
  PmAddMessageResource(NULLHANDLE, 1500, "INVALID FILE NAME! Use a different file name");
  // One that cannot be written: the key ring went to NOW-WORK instead.
  PmAddMessageResource(NULLHANDLE, 1501, "INVALID FILE NAME! File has been renamed 'NOW-WORK'");
}

}  // namespace tn
