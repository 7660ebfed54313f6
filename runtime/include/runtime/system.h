#pragma once
// The operating system as the program sees it: kernel random bytes, wiping of key
// material, files, and the command line.
#include <cstddef>
#include <string>
#include <vector>

namespace tn {

// Fills the buffer from the kernel's random source; EOSError when it cannot.
void RandomBytes(void* buffer, std::size_t count);

// Overwrites memory with zeros in a way the compiler may not drop: key material, and
// state that must read as zeros afterwards.
void SecureWipe(void* buffer, std::size_t count);
void SecureWipe(std::string& text);
// The same for a buffer that held a key ring's text or a passphrase and is about to be
// freed, shrunk or grown. Every such buffer goes through here.
void WipeBeforeRelease(void* buffer, std::size_t count);
void WipeBeforeRelease(std::string& text);
// Process-wide: false makes WipeBeforeRelease do nothing, so that a test can show that
// its scan of released memory sees what the wiping removes. Programs never call it.
void SetWipingForTest(bool enabled);

// No core dump of this process may be written, and other processes of the same user may
// not attach to it: a dump would hold the key ring in plain text. False when the system
// refused either step.
bool DisableCoreDumps();

bool FileExists(const std::string& fileName);  // a file, not a directory
bool DirectoryExists(const std::string& path);
// Renames, replacing an existing target; false when it fails.
bool MoveFileReplace(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& fileName);
// Forces the directory entry of the file (its creation, rename or removal) to the disk.
bool SyncDirectoryOf(const std::string& fileName);
// The absolute form of a path, relative ones taken from the current directory.
std::string ExpandFileName(const std::string& fileName);
// The part up to and including the last "/", and the part after it.
std::string ExtractFilePath(const std::string& fileName);
std::string ExtractFileName(const std::string& fileName);

// The command line: ParamStr(0) is the program, 1..ParamCount() its arguments.
void SetCommandLine(int argc, const char* const* argv);
int ParamCount();
std::string ParamStr(int index);

}  // namespace tn
