/*
 * Sorts a verb's arguments into positional ones, valued options and flags in one pass over the
 * words, steered by the VerbSyntax the caller gives. A word the syntax does not know stops the
 * pass with EUsageError, and the positional count is checked last. Number turns the text of such
 * an argument into a bounded int later, when a verb asks.
 */
#include "cli_args.h"

#include <cerrno>
#include <cstdlib>

namespace tn {

CliArgs::CliArgs(const std::vector<std::string>& args, const VerbSyntax& syntax) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" or a word such as "-5" is positional; "--" is too short for an option and is
    // caught inside.
    if (optionsEnded || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      positional_.push_back(arg);
      continue;
    }
    const std::string::size_type equals = arg.find('=');
    // For "--length=12" the equals sign is at 8, so six characters from 2 on give "length".
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    if (syntax.flags.count(name) && equals == std::string::npos) {
      flags_.insert(name);
    } else if (syntax.valued.count(name)) {
      // The next word is taken as it is, even when it begins with dashes; an option given twice
      // keeps its last value.
      if (equals != std::string::npos)
        options_[name] = arg.substr(equals + 1);
      else if (i + 1 < args.size())
        options_[name] = args[++i];
      else
        throw EUsageError("--" + name + " needs a value");
    } else {
      throw EUsageError("unknown option " + arg);
    }
  }
  if (positional_.size() < syntax.minPositional) throw EUsageError("too few arguments");
  if (positional_.size() > syntax.maxPositional) throw EUsageError("too many arguments");
}

std::optional<std::string> CliArgs::Option(const std::string& name) const {
  const auto found = options_.find(name);
  if (found == options_.end()) return std::nullopt;
  return found->second;
}

int CliArgs::Number(const std::string& text, const std::string& what, int min, int max) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol leaves end at the terminator for an empty text too, so that needs its own test; "12x"
  // stops at the x, and errno tells of a value too large for long.
  if (text.empty() || *end != '\0' || errno != 0 || value < min || value > max)
    throw EUsageError(what + " must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max));
  return static_cast<int>(value);
}

}  // namespace tn
