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

// The version of N that a save is about to replace, kept under a hidden second name in
// N's directory (a hard link; a copy where the file system cannot link), so that N is
// present at every moment and the backups move on only once the new N is in place. A
// hold that is never rotated in is removed again, leaving every file as it was.
class TBackupHold {
 public:
  // Holds nothing when N is not an existing regular file: a first save makes no backup.
  explicit TBackupHold(const std::string& fileName);
  ~TBackupHold();
  TBackupHold(const TBackupHold&) = delete;
  TBackupHold& operator=(const TBackupHold&) = delete;

  bool Holds() const { return !holdName_.empty(); }
  // Moves the backups one generation on (the fourth is dropped) and the held version in
  // as the first backup, readable and writable by its owner only. N that is itself its
  // backup of generation g keeps the generations below g, and its held version becomes
  // generation g + 1 (none for g = 4). Failures are ignored, one move at a time.
  void Rotate();

 private:
  std::string fileName_;
  std::string holdName_;
};

}  // namespace tn
