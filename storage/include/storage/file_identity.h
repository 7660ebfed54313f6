#pragma once
// What tells one version of a file from another without reading it: the file a name
// leads to and when and how long it was last written. A save compares the key ring's
// with the one it knows, to notice another program's version before replacing it.
#include <cstdint>
#include <optional>
#include <string>

namespace tn {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Symbolic links are followed; none when the name leads to no file.
std::optional<FileIdentity> FileIdentityOf(const std::string& fileName);
std::optional<FileIdentity> FileIdentityOf(int fd);

}  // namespace tn
