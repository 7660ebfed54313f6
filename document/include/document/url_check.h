#pragma once
// Which record URLs the desktop may open: a key ring file can come from anyone, and its URL
// must not make the desktop run a program, open a local file or reach some other handler.
namespace tn {

// An http or https URL with a host, or a mailto URL with an address; the scheme in any
// letter case; no blank or control character anywhere.
bool DesktopMayOpen(const char* url);

}  // namespace tn
