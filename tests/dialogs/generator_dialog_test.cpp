// The Generator dialog, worked with the mouse: the result follows every option, the last
// character class cannot be taken away, Use hands back what was shown, Cancel nothing.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "dialogs/generator_dialog.h"
#include "dialogs_fixture.h"
#include "resources/command_ids.h"

namespace {

namespace ids = tn::ids;
using tn::GeneratorBlock;

// Each test queues a script with PmTestAnswerNextDialog and then calls Run, which returns once the
// script has ended the dialog. The script writes what it saw into locals captured by reference,
// and the test checks those after Run, so the script must be queued first and the locals must
// outlive Run.
class GeneratorDialogTest : public DialogsTest {
 protected:
  ULONG Run(GeneratorBlock& block) { return tn::RunGeneratorDialog(client_, block); }
  static bool Enabled(HWND dlg, ULONG id) { return WinIsWindowEnabled(WinWindowFromID(dlg, id)) != 0; }
  // Empty text fails, because all_of is true for an empty range and a blank result field would
  // otherwise pass as "all digits".
  static bool All(const std::string& text, int (*is)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [is](char c) { return is(c) != 0; });
  }
  // Extraction skips runs of white space, so leading, trailing or doubled blanks do not add to the
  // count, and empty text gives 0.
  static int Words(const std::string& text) {
    std::istringstream in(text);
    int count = 0;
    for (std::string word; in >> word;) ++count;
    return count;
  }
};

TEST_F(GeneratorDialogTest, ShowsAPasswordOfTheOptionsAndUseHandsItBack) {
  GeneratorBlock block;
  std::string shown, strength, again;
  PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND dlg) {
    shown = ItemText(dlg, ids::GenResult);
    // Read before anything is pressed, so it belongs to the default options that the expected text
    // below is computed from.
    strength = ItemText(dlg, ids::GenStrengthText);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_generator.png")));
    Press(dlg, ids::GenAgainButton);
    again = ItemText(dlg, ids::GenResult);
    // Eight steps up from the default 24 give 32. The result is read again afterwards, because Use
    // must return the text shown last.
    PmTestSpin(WinWindowFromID(dlg, ids::GenLengthSpin), 8);
    shown = ItemText(dlg, ids::GenResult);
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(block), 1u);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Strength: %.0f bits (excellent)", tn::GeneratedStrengthBits({}));
  EXPECT_EQ(strength, expected);
  EXPECT_EQ(again.size(), 24u);
  EXPECT_EQ(shown.size(), 32u);
  EXPECT_NE(shown, again);
  EXPECT_EQ(block.Password, shown);
  EXPECT_EQ(block.Options.length, 32);
}

// Every class but digits off by the mouse: digits alone; the last box will not go off.
TEST_F(GeneratorDialogTest, EveryClassOffButOne) {
  GeneratorBlock block;
  std::string digits, afterLastClick;
  bool digitsStayed = false;
  PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND dlg) {
    // Digits is left out of the presses, so it is the one class still on when the result is read.
    for (ULONG id : {ids::GenLowerCheck, ids::GenUpperCheck, ids::GenSymbolsCheck}) Press(dlg, id);
    digits = ItemText(dlg, ids::GenResult);
    Press(dlg, ids::GenDigitsCheck);
    digitsStayed = Checked(dlg, ids::GenDigitsCheck);
    afterLastClick = ItemText(dlg, ids::GenResult);
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(block), 1u);
  EXPECT_TRUE(All(digits, std::isdigit)) << digits;
  EXPECT_TRUE(digitsStayed);
  EXPECT_TRUE(All(afterLastClick, std::isdigit)) << afterLastClick;
  EXPECT_TRUE(block.Options.digits);
  EXPECT_FALSE(block.Options.lower || block.Options.upper || block.Options.symbols);
}

TEST_F(GeneratorDialogTest, PassphraseOfWords) {
  GeneratorBlock block;
  std::string six, eight;
  bool lengthOff = false, wordsOn = false;
  PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND dlg) {
    Press(dlg, ids::GenPassphraseCheck);
    six = ItemText(dlg, ids::GenResult);
    lengthOff = !Enabled(dlg, ids::GenLengthSpin) && !Enabled(dlg, ids::GenDigitsCheck);
    wordsOn = Enabled(dlg, ids::GenWordsSpin);
    // Two steps up from the six words shown first give eight.
    PmTestSpin(WinWindowFromID(dlg, ids::GenWordsSpin), 2);
    eight = ItemText(dlg, ids::GenResult);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_generator_passphrase.png")));
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(block), 1u);
  EXPECT_EQ(Words(six), 6);
  EXPECT_EQ(Words(eight), 8);
  EXPECT_TRUE(lengthOff && wordsOn);
  EXPECT_EQ(block.Password, eight);
  EXPECT_TRUE(block.Options.passphrase);
  EXPECT_EQ(block.Options.words, 8);
}

// The options shown are the block's; Cancel, Escape and closing leave the block alone.
TEST_F(GeneratorDialogTest, StartsFromTheBlockAndCancelKeepsIt) {
  for (const char* how : {"cancel", "escape"}) {
    GeneratorBlock block;
    // These values differ from the defaults, so a result of 10 characters instead of 24 shows that
    // the dialog read the block.
    block.Options.length = 10;
    block.Options.symbols = false;
    block.Options.avoidLookAlikes = true;
    // Copied before the run, since the dialog receives the block itself by reference.
    const tn::GeneratorOptions before = block.Options;
    std::string shown;
    PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND dlg) {
      shown = ItemText(dlg, ids::GenResult);
      // Changes an option first, so that leaving the dialog has something to discard.
      Press(dlg, ids::GenUpperCheck);
      if (std::string(how) == "cancel")
        Press(dlg, DID_CANCEL);
      else
        PmTestPressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(Run(block), 0u) << how;
    EXPECT_EQ(shown.size(), 10u);
    // find_first_of looks for any single one of these characters: the look-alikes, then a few
    // symbols.
    EXPECT_EQ(shown.find_first_of("0O1lI!#$%"), std::string::npos) << shown;
    EXPECT_EQ(block.Options, before) << how;
    EXPECT_TRUE(block.Password.empty());
  }
}

}  // namespace
