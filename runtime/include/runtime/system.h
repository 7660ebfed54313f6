#pragma once
// The operating system as the program sees it: kernel random bytes, wiping of key
// material, files, and the command line.
#include <cstddef>
#include <string>
#include <vector>

namespace tn {

// Fills the buffer from the kernel's random source; EOSError when it cannot.
void RandomBytes(void* buffer, std::size_t count);

// Overwrites memory with zeros in a way the compiler may not drop.
void SecureWipe(void* buffer, std::size_t count);
void SecureWipe(std::string& text);

bool FileExists(const std::string& fileName);  // a file, not a directory
bool DirectoryExists(const std::string& path);
// Renames, replacing an existing target; false when it fails.
bool MoveFileReplace(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& fileName);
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
