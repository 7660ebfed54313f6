#pragma once
// A verb's arguments: its positional ones and its options, "--name value" or
// "--name=value" for an option with a value, "--name" for a flag; "--" ends the options.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/error.h"

namespace tn {

// A command line the verb cannot take; the run prints the verb's usage with it.
TN_DECLARE_ERROR(EUsageError, Exception)
// What the user can mend: a missing file, a wrong passphrase, a missing record.
TN_DECLARE_ERROR(ECliError, Exception)

struct VerbSyntax {
  std::size_t minPositional = 0;
  std::size_t maxPositional = 0;
  std::set<std::string> valued;  // option names with a value, without the dashes
  std::set<std::string> flags;
};

class CliArgs {
 public:
  // EUsageError for an unknown option, a missing value or a wrong count of arguments.
  CliArgs(const std::vector<std::string>& args, const VerbSyntax& syntax);

  const std::vector<std::string>& Positional() const { return positional_; }
  const std::string& At(std::size_t i) const { return positional_.at(i); }
  std::optional<std::string> Option(const std::string& name) const;
  bool Flag(const std::string& name) const { return flags_.count(name) != 0; }
  // A whole number within the bounds; EUsageError otherwise.
  static int Number(const std::string& text, const std::string& what, int min, int max);

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> options_;
  std::set<std::string> flags_;
};

}  // namespace tn
