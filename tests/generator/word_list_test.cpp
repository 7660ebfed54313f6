/*
 * Checks the passphrase list built into the program against the word file, read from the source
 * tree at run time.
 */
#include "generator/word_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

// The built-in list is the shipped file's words, in its order, all different.
TEST(WordList, IsTheShippedFileWordForWord) {
  const char* source = std::getenv("TN_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run by ctest, which names the source tree";
  std::ifstream file(std::string(source) + "/generator/data/eff_large_wordlist.txt");
  ASSERT_TRUE(file);
  std::vector<std::string> expected;
  // Tokens are read in pairs and the first of each is dropped, so a lone last token adds nothing.
  for (std::string dice, word; file >> dice >> word;) expected.push_back(word);
  const auto& words = tn::PassphraseWords();
  ASSERT_EQ(words.size(), 7776u);
  // A mismatch ends the test here, which keeps expected[i] below in range.
  ASSERT_EQ(words.size(), expected.size());
  for (std::size_t i = 0; i < words.size(); ++i) ASSERT_EQ(words[i], expected[i]) << i;
  EXPECT_EQ(std::set<std::string_view>(words.begin(), words.end()).size(), words.size());
}

}  // namespace
