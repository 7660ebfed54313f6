#pragma once
// The verbs of tnpad-cli; each returns the exit status of a run that went as planned and
// raises ECliError or EUsageError otherwise.
#include <string_view>

#include "cli_args.h"

namespace tn {

struct Verb {
  std::string_view name;
  VerbSyntax syntax;
  int (*run)(const CliArgs& args);
};

// None for an unknown name.
const Verb* FindVerb(std::string_view name);

int RunLs(const CliArgs& args);
int RunShow(const CliArgs& args);
int RunSearch(const CliArgs& args);
int RunClip(const CliArgs& args);
int RunInfo(const CliArgs& args);
int RunAdd(const CliArgs& args);
int RunEdit(const CliArgs& args);
int RunRm(const CliArgs& args);
int RunMv(const CliArgs& args);
int RunPasswd(const CliArgs& args);
int RunImport(const CliArgs& args);
int RunExport(const CliArgs& args);
int RunGenerate(const CliArgs& args);

// For add and edit: the generator's options from --length, --words and the classes.
struct GeneratorOptions;
GeneratorOptions GeneratorOptionsOf(const CliArgs& args);

// Writes text to standard output as it is.
void Print(std::string_view text);

}  // namespace tn
