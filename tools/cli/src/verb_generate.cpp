// generate, and the generator's options that add and edit share.
#include <optional>

#include "generator/password_generator.h"
#include "runtime/system.h"
#include "verbs.h"

namespace tn {

// Options not given keep the defaults of GeneratorOptions; a number out of bounds ends in
// EUsageError.
GeneratorOptions GeneratorOptionsOf(const CliArgs& args) {
  GeneratorOptions options;
  if (const std::optional<std::string> length = args.Option("length"))
    options.length =
        CliArgs::Number(*length, "--length", GeneratorOptions::MinLength, GeneratorOptions::MaxLength);
  if (const std::optional<std::string> words = args.Option("words")) {
    // One counts characters and the other words, so together they have no meaning.
    if (args.Option("length")) throw EUsageError("--length and --words exclude each other");
    options.passphrase = true;
    options.words =
        CliArgs::Number(*words, "--words", GeneratorOptions::MinWords, GeneratorOptions::MaxWords);
  }
  const bool classesNamed =
      args.Flag("lower") || args.Flag("upper") || args.Flag("digits") || args.Flag("symbols");
  // Naming one class switches the unnamed ones off: --digits alone gives digits only. With none
  // named the defaults stay.
  if (classesNamed) {
    options.lower = args.Flag("lower");
    options.upper = args.Flag("upper");
    options.digits = args.Flag("digits");
    options.symbols = args.Flag("symbols");
  }
  options.avoidLookAlikes = args.Flag("avoid-look-alikes");
  return options;
}

// The password goes to standard output with nothing but a line end, so it can be piped on.
int RunGenerate(const CliArgs& args) {
  std::string password = GeneratePassword(GeneratorOptionsOf(args));
  Print(password);
  Print("\n");
  // Wiped only after printing, which still needs the text.
  WipeBeforeRelease(password);
  return 0;
}

}  // namespace tn
