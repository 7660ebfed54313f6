/*
 * Backups are numbered: the key ring's name without its extension, then ".BK" and the generation.
 * A rotation moves the older backups up one number and makes the current file generation 1,
 * preferably as a hard link so that the current name never disappears.
 */
#include "document/keyring_files.h"

#include <unistd.h>

#include "runtime/system.h"

namespace tn {

std::string KeyRingBaseName(const std::string& fileName) {
  const std::string::size_type nameStart = fileName.rfind('/') + 1;  // npos + 1 == 0
  const std::string::size_type dot = fileName.rfind('.');
  // A dot in a directory name or at the start of the name is no extension: "a.b/keys" and ".keys"
  // come back whole.
  if (dot == std::string::npos || dot <= nameStart) return fileName;
  return fileName.substr(0, dot);
}

std::string BackupFileName(const std::string& fileName, int generation) {
  return ExpandFileName(KeyRingBaseName(fileName) + ".BK" + std::to_string(generation));
}

namespace {

// The first backup becomes a second name of N, put in place atomically.
bool LinkAsFirstBackup(const std::string& current, const std::string& firstBackup) {
  const std::string link = firstBackup + ".new";
  ::unlink(link.c_str());
  if (::link(current.c_str(), link.c_str()) != 0) return false;
  if (MoveFileReplace(link, firstBackup)) return true;
  ::unlink(link.c_str());
  return false;
}

}  // namespace

void RotateBackups(const std::string& fileName) {
  const std::string current = ExpandFileName(fileName);
  if (!FileExists(current)) return;
  // Highest number first, so each backup moves into a place already vacated; the last generation
  // is overwritten.
  for (int generation = BackupGenerations - 1; generation >= 1; --generation) {
    const std::string source = BackupFileName(fileName, generation);
    if (FileExists(source)) MoveFileReplace(source, BackupFileName(fileName, generation + 1));
  }
  const std::string firstBackup = BackupFileName(fileName, 1);
  if (!LinkAsFirstBackup(current, firstBackup)) MoveFileReplace(current, firstBackup);
}

}  // namespace tn
