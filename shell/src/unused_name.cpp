#include "unused_name.h"

#include <filesystem>

#include "storage/keyring_lock.h"

namespace tn {

// A name is taken by anything there, and by another tnpad that claimed it for a key ring it
// has not saved yet.
bool FileNameTaken(const std::string& name) {
  std::error_code error;
  const auto there = [&](const std::string& path) {
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
  };
  return there(name) || there(KeyRingLock::LockFileName(name));
}

std::string UnusedFileName(const std::string& stem, const std::string& extension) {
  std::string name = stem + extension;
  for (int n = 2; FileNameTaken(name) && n < 10000; ++n) name = stem + "-" + std::to_string(n) + extension;
  return name;
}

}  // namespace tn
