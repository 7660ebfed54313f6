// Until the shell's services are built into the page views, the tests name the key ring
// the way the shell does: the document's file name and the frame's title.
#include "views/page_manager.h"

namespace tn {

void TnPageManegerClass::SetFileName(const std::string& name) {
  Document.AssignFileName(name);
  WinSetWindowText(Frame, ("TresnikMini-----" + name).c_str());
}

}  // namespace tn
