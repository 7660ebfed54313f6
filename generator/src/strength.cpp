/*
 * Rates a typed password with zxcvbn and sorts the bits into four levels.
 */
#include "generator/strength.h"

#include <zxcvbn.h>

namespace tn {

double EstimatedStrengthBits(const std::string& password) {
  if (password.empty()) return 0;
  // No user dictionary is passed and no match details are asked for.
  return ZxcvbnMatch(password.c_str(), nullptr, nullptr);
}

StrengthLevel StrengthLevelOf(double bits) {
  // A limit belongs to the level above it: exactly 75 is Good.
  if (bits < 40) return StrengthLevel::Poor;
  if (bits < 75) return StrengthLevel::Weak;
  if (bits < 100) return StrengthLevel::Good;
  return StrengthLevel::Excellent;
}

const char* StrengthWord(StrengthLevel level) {
  switch (level) {
    case StrengthLevel::Poor: return "poor";
    case StrengthLevel::Weak: return "weak";
    case StrengthLevel::Good: return "good";
    case StrengthLevel::Excellent: return "excellent";
  }
  return "";
}

}  // namespace tn
