#include "generator/password_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "generator/word_list.h"

namespace {

using tn::GeneratorOptions;

struct ClassCase {
  const char* name;
  bool lower, upper, digits, symbols, avoidLookAlikes;
  int length;
};

bool LooksAlike(char c) { return std::string_view("0O1lI").find(c) != std::string_view::npos; }

// The printable ASCII characters (space aside) of the chosen classes, found by the C
// library's own classification.
std::set<char> ExpectedAlphabet(const ClassCase& test) {
  std::set<char> alphabet;
  for (int c = 33; c < 127; ++c) {
    const bool chosen = (test.lower && std::islower(c)) || (test.upper && std::isupper(c)) ||
                        (test.digits && std::isdigit(c)) || (test.symbols && std::ispunct(c));
    if (chosen && !(test.avoidLookAlikes && LooksAlike(static_cast<char>(c)))) alphabet.insert(static_cast<char>(c));
  }
  return alphabet;
}

class GeneratorClasses : public testing::TestWithParam<ClassCase> {};

// Every password has the asked length, only characters of the chosen classes, one of each
// class at least; over many of them every character of those classes turns up.
TEST_P(GeneratorClasses, DrawFromExactlyTheChosenCharacters) {
  const ClassCase& test = GetParam();
  GeneratorOptions options;
  options.lower = test.lower, options.upper = test.upper, options.digits = test.digits;
  options.symbols = test.symbols, options.avoidLookAlikes = test.avoidLookAlikes;
  options.length = test.length;
  const std::set<char> expected = ExpectedAlphabet(test);
  const std::array<std::pair<bool, int (*)(int)>, 4> classes{
      {{test.lower, std::islower}, {test.upper, std::isupper}, {test.digits, std::isdigit}, {test.symbols, std::ispunct}}};
  std::set<char> seen;
  for (int i = 0; i < 300; ++i) {
    const std::string password = tn::GeneratePassword(options);
    ASSERT_EQ(password.size(), static_cast<std::size_t>(test.length));
    for (char c : password) ASSERT_TRUE(expected.count(c)) << "'" << c << "' in " << password;
    for (const auto& [chosen, is] : classes) {
      if (chosen) {
        ASSERT_TRUE(std::any_of(password.begin(), password.end(), [is](char c) { return is(c) != 0; })) << password;
      }
    }
    seen.insert(password.begin(), password.end());
  }
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorClasses,
    testing::Values(ClassCase{"all", true, true, true, true, false, 24},
                    ClassCase{"allShortest", true, true, true, true, true, 8},
                    ClassCase{"lowerOnly", true, false, false, false, false, 8},
                    ClassCase{"upperOnlyNoLookAlikes", false, true, false, false, true, 16},
                    ClassCase{"digitsOnlyNoLookAlikes", false, false, true, false, true, 8},
                    ClassCase{"symbolsOnly", false, false, false, true, false, 128},
                    ClassCase{"digitsAndUpper", false, true, true, false, true, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Characters come up equally often: a remainder of random bytes (256 over 94 characters)
// would make some half again as likely as others.
TEST(Generator, CharactersAreEquallyLikely) {
  GeneratorOptions options;
  options.length = GeneratorOptions::MaxLength;
  std::map<char, int> counts;
  const int passwords = 150;
  for (int i = 0; i < passwords; ++i)
    for (char c : tn::GeneratePassword(options)) ++counts[c];
  ASSERT_EQ(counts.size(), 94u);
  const double expected = passwords * GeneratorOptions::MaxLength / 94.0;
  double chiSquare = 0;
  for (const auto& [c, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
  // 93 degrees of freedom: mean 93, deviation 13.6; the bound is beyond six of them.
  EXPECT_LT(chiSquare, 180.0);
}

TEST(Generator, PassphraseIsWordsOfTheListJoinedBySpaces) {
  const auto& list = tn::PassphraseWords();
  const std::set<std::string_view> known(list.begin(), list.end());
  for (int count : {GeneratorOptions::MinWords, GeneratorOptions::DefaultWords, GeneratorOptions::MaxWords}) {
    GeneratorOptions options;
    options.passphrase = true;
    options.words = count;
    const std::string phrase = tn::GeneratePassword(options);
    std::istringstream in(phrase);
    int words = 0;
    for (std::string word; in >> word; ++words) EXPECT_TRUE(known.count(word)) << word;
    EXPECT_EQ(words, count);
    EXPECT_EQ(std::count(phrase.begin(), phrase.end(), ' '), count - 1) << phrase;
  }
}

TEST(Generator, TwoResultsDiffer) {
  for (bool passphrase : {false, true}) {
    GeneratorOptions options;
    options.passphrase = passphrase;
    EXPECT_NE(tn::GeneratePassword(options), tn::GeneratePassword(options));
  }
}

// Lengths and word counts out of range are brought to the nearest bound; no class at all
// means lower case.
TEST(Generator, OptionsOutOfRangeAreBroughtIn) {
  struct Case {
    int length, words, expectedLength, expectedWords;
  };
  for (const Case& c : {Case{0, 0, 8, 4}, Case{7, 3, 8, 4}, Case{129, 13, 128, 12}, Case{-5, 100, 8, 12}}) {
    GeneratorOptions options;
    options.length = c.length, options.words = c.words;
    const GeneratorOptions normal = tn::Normalized(options);
    EXPECT_EQ(normal.length, c.expectedLength);
    EXPECT_EQ(normal.words, c.expectedWords);
    EXPECT_EQ(tn::GeneratePassword(options).size(), static_cast<std::size_t>(c.expectedLength));
  }
  GeneratorOptions none;
  none.lower = none.upper = none.digits = none.symbols = false;
  const std::string password = tn::GeneratePassword(none);
  EXPECT_TRUE(std::all_of(password.begin(), password.end(), [](char c) { return std::islower(c) != 0; })) << password;
}

// The strength is log2 of how many passwords qualify, counted here with whole numbers:
// all strings over the alphabet less those that miss a chosen class.
TEST(Generator, StrengthCountsTheQualifyingPasswords) {
  auto power = [](std::uint64_t base, int exponent) {
    std::uint64_t result = 1;
    while (exponent-- > 0) result *= base;
    return result;
  };
  struct Case {
    bool lower, digits, avoid;
    int length;
    double expectedCount;
  };
  const Case cases[] = {
      {false, true, false, 8, static_cast<double>(power(10, 8))},
      {false, true, true, 12, static_cast<double>(power(8, 12))},
      {true, true, false, 8, static_cast<double>(power(36, 8) - power(26, 8) - power(10, 8))},
      {true, true, true, 10, static_cast<double>(power(33, 10) - power(25, 10) - power(8, 10))},
  };
  for (const Case& c : cases) {
    GeneratorOptions options;
    options.upper = options.symbols = false;
    options.lower = c.lower, options.digits = c.digits, options.avoidLookAlikes = c.avoid;
    options.length = c.length;
    EXPECT_NEAR(tn::GeneratedStrengthBits(options), std::log2(c.expectedCount), 1e-9);
  }
  GeneratorOptions phrase;
  phrase.passphrase = true;
  phrase.words = 5;
  EXPECT_NEAR(tn::GeneratedStrengthBits(phrase), std::log2(std::pow(7776.0, 5)), 1e-9);
}

}  // namespace
