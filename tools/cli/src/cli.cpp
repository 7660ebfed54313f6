/*
 * Finds the verb named by the first argument, parses the rest by that verb's syntax and runs it.
 * The table in Verbs ties name, syntax and function together, and FindVerb is the way into it.
 * Verbs print to standard output and report trouble by throwing; RunCli turns both into the exit
 * status. Its successful paths end in OutputStatus, so that lost output is noticed.
 */
#include "cli/cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "runtime/system.h"
#include "storage/encrypted_container.h"
#include "usage.h"
#include "verbs.h"

namespace tn {
namespace {

const std::set<std::string> kFieldOptions = {"description", "user", "url", "serial", "memo", "expires"};
const std::set<std::string> kPasswordFlags = {"generate", "password-prompt"};

// Takes a by value and extends the copy, so kFieldOptions stays unchanged for the next row.
std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Built on the first call and kept until the program ends, so pointers into it stay valid. A new
// verb needs a row here, and a help text that VerbHelp finds under the same name.
const std::vector<Verb>& Verbs() {
  static const std::vector<Verb> verbs = {
      {"ls", {1, 2, {}, {}}, RunLs},
      {"show", {2, 2, {"attr"}, {"show-password"}}, RunShow},
      {"search", {2, 2, {}, {}}, RunSearch},
      {"clip", {2, 3, {}, {}}, RunClip},
      {"info", {1, 1, {}, {}}, RunInfo},
      {"add", {2, 2, Union(kFieldOptions, {"length", "words"}), kPasswordFlags}, RunAdd},
      {"edit", {2, 2, Union(kFieldOptions, {"length", "words"}), kPasswordFlags}, RunEdit},
      {"rm", {2, 2, {}, {}}, RunRm},
      {"mv", {3, 3, {}, {}}, RunMv},
      {"passwd", {1, 1, {}, {}}, RunPasswd},
      {"import", {2, 2, {"format"}, {}}, RunImport},
      {"export", {2, 2, {"format"}, {}}, RunExport},
      {"generate",
       {0, 0, {"length", "words"}, {"lower", "upper", "digits", "symbols", "avoid-look-alikes"}},
       RunGenerate},
  };
  return verbs;
}

// Returns the status 2 so that callers can return the call itself. The views need not end in a
// zero byte, hence the explicit lengths.
int UsageError(std::string_view message, std::string_view usage) {
  std::fprintf(stderr, "tnpad-cli: %.*s\n%.*s", static_cast<int>(message.size()), message.data(),
               static_cast<int>(usage.size()), usage.data());
  return 2;
}

// What a verb printed (a password for a script, a listing) that did not reach its file in
// full must not pass for done: a full disk is an error, as it is for the shell's own tools.
int OutputStatus(int status) {
  // An earlier write may have failed while this flush succeeds. errno then stays 0 and the message
  // falls back to EIO, instead of naming some unrelated old error.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "tnpad-cli: cannot write to standard output (%s)\n",
               std::strerror(errno ? errno : EIO));
  return 1;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // After "--" the arguments are plain words: "show -- --help" does not ask for help.
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

// Gives null for an unknown name, which callers have to check.
const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : Verbs())
    if (verb.name == name) return &verb;
  return nullptr;
}

// Adds no line end and ignores a failed write, which stays recorded in stdout until OutputStatus
// looks.
void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int RunCli(int argc, const char* const* argv) {
  DisableCoreDumps();  // before any secret is in memory
  SetCommandLine(argc, argv);
  StorageCipher();
  // Skips the program's name. With argc 0 there is none, and the range is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return UsageError("no verb given", CliHelp());
  const std::string verbName = args.front();
  if (verbName == "--help" || verbName == "-h" || verbName == "help") {
    Print(CliHelp());
    return OutputStatus(0);
  }
  const Verb* verb = FindVerb(verbName);
  if (!verb) return UsageError("no verb \"" + verbName + "\"", CliHelp());
  args.erase(args.begin());
  // Comes before parsing, so "show --help" prints the help instead of complaining about missing
  // arguments.
  if (AsksForHelp(args)) {
    Print(VerbHelp(verb->name));
    return OutputStatus(0);
  }
  try {
    const CliArgs parsed(args, verb->syntax);
    return OutputStatus(verb->run(parsed));
  } catch (const EUsageError& error) {
    return UsageError(error.Message(), VerbHelp(verb->name));
  } catch (const Exception& error) {
    std::fprintf(stderr, "tnpad-cli: %s\n", error.Message().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tnpad-cli: %s\n", error.what());
  }
  return 1;
}

}  // namespace tn
