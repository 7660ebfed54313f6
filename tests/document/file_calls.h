// The C library's file calls a save makes, wrapped in the test program: recorded in
// order, each followed by a check that the watched file is still there, and a rename
// onto a chosen name made to fail as a full or broken disk would.
#pragma once
#include <string>
#include <vector>

namespace tn::file_calls {

struct Call {
  std::string name;  // "fsync", "rename", "link", "unlink"
  std::string path;  // for fsync the file or directory the descriptor is open on
  std::string to;    // for rename and link
};

// Starts recording; watched is a file that must exist after every call.
void Record(const std::string& watched);
// Stops recording and returns the calls since Record.
std::vector<Call> Stop();
// Whether the watched file was missing after any call since Record.
bool WatchedWentMissing();
// Until cleared with "", every rename onto this path fails with EIO.
void FailRenamesOnto(const std::string& path);
// While set, every hard link fails with EPERM, as on a file system without them.
void FailLinks(bool fail);

}  // namespace tn::file_calls
