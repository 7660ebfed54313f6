#include "generator/strength.h"

#include <gtest/gtest.h>

#include "generator/password_generator.h"

namespace {

using tn::StrengthLevel;

// Known words, repeats and keyboard walks count for little; a password of the generator's
// defaults for much, however long the weak ones are.
TEST(Strength, GuessablePasswordsArePoorAndGeneratedOnesExcellent) {
  for (const char* weak : {"password", "Password1", "aaaaaaaaaaaaaaaaaaaa", "qwertyuiop", "123456789012", "dragon2024"}) {
    EXPECT_EQ(tn::StrengthLevelOf(tn::EstimatedStrengthBits(weak)), StrengthLevel::Poor) << weak;
  }
  const std::string generated = tn::GeneratePassword(tn::GeneratorOptions{});
  EXPECT_EQ(tn::StrengthLevelOf(tn::EstimatedStrengthBits(generated)), StrengthLevel::Excellent) << generated;
  EXPECT_EQ(tn::EstimatedStrengthBits(""), 0);
  // The same length of random letters beats the dictionary.
  EXPECT_GT(tn::EstimatedStrengthBits("xkqvbzmw"), tn::EstimatedStrengthBits("password"));
}

TEST(Strength, WordsByBits) {
  struct Case {
    double bits;
    const char* word;
  };
  for (const Case& c : {Case{0, "poor"}, Case{39.9, "poor"}, Case{40, "weak"}, Case{74.9, "weak"},
                        Case{75, "good"}, Case{99.9, "good"}, Case{100, "excellent"}, Case{300, "excellent"}}) {
    EXPECT_STREQ(tn::StrengthWord(tn::StrengthLevelOf(c.bits)), c.word) << c.bits;
  }
}

}  // namespace
