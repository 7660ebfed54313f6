#pragma once
// Runs a program in a child process the way a shell would: arguments, text on standard
// input, changes to the environment; gives back its exit status and both outputs.
#include <filesystem>
#include <string>
#include <vector>

namespace tn::testing_cli {

struct CliResult {
  int status = -1;
  std::string out, err;
};

// env: "NAME=value" sets, "-NAME" removes; TNPAD_PASSPHRASE is removed unless set there.
CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "", const std::vector<std::string>& env = {});
// tnpad-cli itself.
CliResult Cli(const std::vector<std::string>& args, const std::string& input = "",
              const std::vector<std::string>& env = {});

// Whether the program is found on PATH.
bool Installed(const std::string& program);

std::string FileText(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// A folder of its own under /tmp, removed again.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tn::testing_cli
