#include "unused_name.h"

#include <filesystem>

namespace tn {

std::string UnusedFileName(const std::string& stem, const std::string& extension) {
  const auto taken = [](const std::string& name) {
    std::error_code error;
    return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
  };
  std::string name = stem + extension;
  for (int n = 2; taken(name) && n < 10000; ++n) name = stem + "-" + std::to_string(n) + extension;
  return name;
}

}  // namespace tn
