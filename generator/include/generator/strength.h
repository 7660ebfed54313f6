#pragma once
// How hard a password someone typed would be to guess, as zxcvbn estimates it (words,
// names, dates, keyboard walks and repeats count for little), and the word shown for it.
#include <string>

namespace tn {

enum class StrengthLevel { Poor, Weak, Good, Excellent };

// zxcvbn's estimate in bits; 0 for an empty password.
double EstimatedStrengthBits(const std::string& password);

// Poor below 40 bits, weak below 75, good below 100, excellent from there.
StrengthLevel StrengthLevelOf(double bits);
const char* StrengthWord(StrengthLevel level);  // "poor", "weak", "good", "excellent"

}  // namespace tn
