#pragma once
// A running program's memory as testers take it: a core from gdb's gcore, searched for
// texts in UTF-8 and in UTF-16 (Qt keeps its strings so).
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace process_core {

// ASCII as UTF-16: each byte gains a zero.
inline std::string Utf16(const std::string& ascii) {
  std::string wide;
  for (char c : ascii) wide += {c, '\0'};
  return wide;
}

inline int Count(std::string_view bytes, const std::string& needle) {
  int n = 0;
  for (std::size_t at = bytes.find(needle); at != std::string_view::npos; at = bytes.find(needle, at + needle.size()))
    ++n;
  return n;
}

// The bytes of a core of pid taken now, written into dir and removed again; empty, with a
// failure added, when gcore wrote none.
inline std::string TakeCore(pid_t pid, const std::filesystem::path& dir) {
  const std::filesystem::path core = dir / ("core." + std::to_string(pid));
  const std::filesystem::path log = dir / "gcore.log";
  const std::string command =
      "gcore -o '" + (dir / "core").string() + "' " + std::to_string(pid) + " >'" + log.string() + "' 2>&1";
  int status = std::system(command.c_str());
  // The machine is shared: a gdb ended from outside is tried once more.
  if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128)) status = std::system(command.c_str());
  if (status != 0) {
    std::ifstream in(log);
    ADD_FAILURE() << command << " failed (" << status << "): " << std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::ifstream in(core, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << "no core written";
  std::filesystem::remove(core);
  return bytes;
}

}  // namespace process_core
