#pragma once
// The files that belong to one key ring file N: its backups B + ".BK1" to ".BK4", where B
// is N without its extension, and the fallback file a failed save writes instead.
#include <string>

namespace tn {

inline constexpr int BackupGenerations = 4;
// In the current directory.
inline constexpr char FallbackFileName[] = "NOW-WORK";

// N without the extension: the part from the last full stop of the file name (after the
// last "/"). A full stop that starts the file name begins no extension, so ".keys" is its
// own base.
std::string KeyRingBaseName(const std::string& fileName);
// B + ".BK" + generation, as a full path.
std::string BackupFileName(const std::string& fileName, int generation);

// Moves the backups one generation on (the fourth is dropped) and makes the current N the
// first backup. N itself stays in place, so that it exists until its successor replaces it;
// where the file system cannot link, N is moved. Failures are ignored, one move at a time.
void RotateBackups(const std::string& fileName);

}  // namespace tn
