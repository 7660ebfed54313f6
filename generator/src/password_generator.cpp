/*
 * Turns options into a password or passphrase and computes how many bits of choice that took. The
 * public functions bring the options into range first and take their characters from
 * ChosenClasses, so the alphabet, the acceptance test and the strength figure agree. A change to
 * the classes or to the rule for accepting a candidate must reach GeneratedStrengthBits too, or
 * its figure no longer fits the passwords made.
 */
#include "generator/password_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sodium.h>
#include <string_view>
#include <vector>

#include "generator/word_list.h"
#include "runtime/error.h"

namespace tn {

namespace {

constexpr std::string_view LookAlikes = "0O1lI";

// The chosen classes, each without the look-alikes when those are to be avoided.
std::vector<std::string> ChosenClasses(const GeneratorOptions& options) {
  const std::array<std::pair<bool, std::string_view>, 4> all{{
      {options.lower, "abcdefghijklmnopqrstuvwxyz"},
      {options.upper, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {options.digits, "0123456789"},
      {options.symbols, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
  }};
  std::vector<std::string> classes;
  for (const auto& [chosen, characters] : all) {
    if (!chosen) continue;
    std::string kept;
    for (char c : characters)
      if (!options.avoidLookAlikes || LookAlikes.find(c) == std::string_view::npos) kept += c;
    // Never empty: the look-alikes take at most two characters from a class, leaving 8 digits for
    // example.
    classes.push_back(kept);
  }
  return classes;
}

void EnsureSodium() {
  // Runs once per process, so a failure is remembered and every later call throws too. sodium_init
  // gives 1 when already initialised, which counts as success.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw EOSError("The random number source could not be started");
}

// Uniform in [0, bound), without the bias of a plain remainder.
std::size_t UniformBelow(std::size_t bound) {
  return randombytes_uniform(static_cast<std::uint32_t>(bound));
}

bool HasEveryClass(const std::string& password, const std::vector<std::string>& classes) {
  return std::all_of(classes.begin(), classes.end(), [&](const std::string& characters) {
    return password.find_first_of(characters) != std::string::npos;
  });
}

}  // namespace

GeneratorOptions Normalized(GeneratorOptions options) {
  options.length = std::clamp(options.length, GeneratorOptions::MinLength, GeneratorOptions::MaxLength);
  options.words = std::clamp(options.words, GeneratorOptions::MinWords, GeneratorOptions::MaxWords);
  if (!options.lower && !options.upper && !options.digits && !options.symbols) options.lower = true;
  return options;
}

std::string GeneratorAlphabet(const GeneratorOptions& options) {
  std::string alphabet;
  // Normalizes for callers that pass raw options; doing it again to normalized ones changes
  // nothing.
  for (const std::string& characters : ChosenClasses(Normalized(options))) alphabet += characters;
  return alphabet;
}

std::string GeneratePassword(const GeneratorOptions& requested) {
  EnsureSodium();
  const GeneratorOptions options = Normalized(requested);
  std::string result;
  if (options.passphrase) {
    const auto& words = PassphraseWords();
    // Room for the longest words at once, so that no reallocation leaves a copy behind.
    result.reserve(static_cast<std::size_t>(options.words) * 16);
    for (int i = 0; i < options.words; ++i) {
      if (i != 0) result += ' ';
      result += words[UniformBelow(words.size())];
    }
    return result;
  }
  const std::vector<std::string> classes = ChosenClasses(options);
  const std::string alphabet = GeneratorAlphabet(options);
  result.resize(static_cast<std::size_t>(options.length));
  // Ends because the normalized length, 8 at least, leaves room for all four classes. Putting a
  // missing character into a failed candidate instead would make some passwords likelier than
  // others.
  do {
    for (char& c : result) c = alphabet[UniformBelow(alphabet.size())];
  } while (!HasEveryClass(result, classes));
  return result;
}

double GeneratedStrengthBits(const GeneratorOptions& requested) {
  const GeneratorOptions options = Normalized(requested);
  if (options.passphrase) return options.words * std::log2(static_cast<double>(PassphraseWords().size()));
  // Of all strings over the alphabet, the share that holds every class, by inclusion and
  // exclusion over the sets of classes left out.
  const std::vector<std::string> classes = ChosenClasses(options);
  const double size = static_cast<double>(GeneratorAlphabet(options).size());
  double share = 0;
  // Each bit of leftOut drops one class; an odd number of dropped classes is subtracted, an even
  // one added. With lower case and digits at length 8: 1 - (10/36)^8 - (26/36)^8 + 0 is about
  // 0.926, so the result is 41.36 - 0.11 = 41.25 bits.
  for (unsigned leftOut = 0; leftOut < (1u << classes.size()); ++leftOut) {
    double missing = 0;
    int count = 0;
    for (std::size_t i = 0; i < classes.size(); ++i)
      if (leftOut & (1u << i)) missing += static_cast<double>(classes[i].size()), ++count;
    share += (count % 2 ? -1 : 1) * std::pow((size - missing) / size, options.length);
  }
  return options.length * std::log2(size) + std::log2(share);
}

}  // namespace tn
