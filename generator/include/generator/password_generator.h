#pragma once
// Passwords and passphrases drawn from the kernel's randomness, each character or word
// uniformly, and how many bits of choice went into them. No windows here: the desktop
// program and the console tool share it.
#include <string>

namespace tn {

struct GeneratorOptions {
  static constexpr int MinLength = 8, MaxLength = 128, DefaultLength = 24;
  static constexpr int MinWords = 4, MaxWords = 12, DefaultWords = 6;

  bool passphrase = false;  // words from the word list instead of characters
  int length = DefaultLength;
  bool lower = true, upper = true, digits = true, symbols = true;
  bool avoidLookAlikes = false;  // leaves out 0 O 1 l I
  int words = DefaultWords;

  bool operator==(const GeneratorOptions&) const = default;
};

// Out-of-range lengths and word counts brought into range. A password needs one class at
// least; with none chosen, lower case is taken.
GeneratorOptions Normalized(GeneratorOptions options);

// The characters a password of these options is drawn from, in a fixed order.
std::string GeneratorAlphabet(const GeneratorOptions& options);

// A new password or passphrase (words joined by single spaces). A password holds at least
// one character of every chosen class: candidates without one are thrown away whole, so
// every password that qualifies is equally likely. EOSError when the system has no
// randomness to give.
std::string GeneratePassword(const GeneratorOptions& options);

// log2 of the number of results GeneratePassword can give for these options, each as
// likely as the others: the strength of what it makes against someone who knows the
// options.
double GeneratedStrengthBits(const GeneratorOptions& options);

}  // namespace tn
