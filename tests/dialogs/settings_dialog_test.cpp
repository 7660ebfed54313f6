// The Settings dialog through real input: what it shows, what OK takes, what Cancel keeps,
// and the generator's defaults chosen in the Generator dialog it opens.
#include "dialogs/settings_dialog.h"
#include "dialogs_fixture.h"
#include "resources/command_ids.h"

namespace {

namespace ids = tn::ids;
using tn::TnSettings;

// Opens the settings dialog on a TnSettings with default values, changes its controls in a queued
// callback and checks what the caller's object holds after Run. ChoosePassphrases adds a second
// level, answering the generator that opens on top of the settings. The generator's OK changes
// only what the settings dialog holds for the moment; the caller's object receives it with the
// outer OK, and Cancel drops it.
class SettingsDialogTest : public DialogsTest {
 protected:
  ULONG Run(TnSettings& settings) { return tn::RunSettingsDialog(client_, settings); }
  static LONG SpinValue(HWND dlg, ULONG id) {
    // Starts at -1, so a query that stores nothing does not pass for a real 0.
    LONG value = -1;
    WinSendDlgItemMsg(dlg, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return value;
  }
  // Opens the Generator dialog from the settings and makes passphrases of 8 words the default.
  static void ChoosePassphrases(HWND dlg) {
    // Must be queued before the button is pressed, because the press returns only after the
    // generator has closed.
    PmTestAnswerNextDialog(ids::GeneratorDialog, [](HWND gen) {
      PmTestPressButton(WinWindowFromID(gen, ids::GenPassphraseCheck));
      // Two steps up from the default of 6 words give 8.
      PmTestSpin(WinWindowFromID(gen, ids::GenWordsSpin), 2);
      PmTestPressButton(WinWindowFromID(gen, DID_OK));
    });
    Press(dlg, ids::SetGeneratorButton);
  }
};

TEST_F(SettingsDialogTest, ShowsTheSettingsAndOkTakesWhatWasChanged) {
  TnSettings settings;
  std::vector<LONG> spins;
  std::vector<bool> boxes;
  std::string before, after;
  PmTestAnswerNextDialog(ids::SettingsDialog, [&](HWND dlg) {
    // Read before any change, so these are the defaults: 5 and 30.
    spins = {SpinValue(dlg, ids::SetLockSpin), SpinValue(dlg, ids::SetClipboardSpin)};
    for (ULONG id : {ids::SetAutoSaveCheck, ids::SetToolbarTextsCheck, ids::SetMaskCheck, ids::SetIconViewCheck})
      boxes.push_back(Checked(dlg, id));
    before = ItemText(dlg, ids::SetGeneratorText);
    // Zero is accepted as a value and must come back as 0, not be raised to some minimum.
    PmTestSetText(WinWindowFromID(dlg, ids::SetLockSpin), "0");
    PmTestSetText(WinWindowFromID(dlg, ids::SetClipboardSpin), "45");
    // One press flips each box, so the expected settings are the opposite of the states read
    // above.
    for (ULONG id : {ids::SetAutoSaveCheck, ids::SetToolbarTextsCheck, ids::SetMaskCheck, ids::SetIconViewCheck})
      Press(dlg, id);
    ChoosePassphrases(dlg);
    // The summary text must follow the generator at once, before OK is pressed in the settings.
    after = ItemText(dlg, ids::SetGeneratorText);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_settings.png")));
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(settings), 1u);
  EXPECT_EQ(spins, (std::vector<LONG>{5, 30}));
  EXPECT_EQ(boxes, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(before, "24 characters, a-z A-Z 0-9 symbols");
  EXPECT_EQ(after, "8 words");
  EXPECT_EQ(settings.LockIdleMinutes, 0);
  EXPECT_EQ(settings.ClipboardClearSeconds, 45);
  EXPECT_FALSE(settings.AutoSave);
  EXPECT_TRUE(settings.ToolbarTexts);
  EXPECT_FALSE(settings.MaskPasswords);
  EXPECT_EQ(settings.DefaultView, TnSettings::View::Icon);
  EXPECT_TRUE(settings.Generator.passphrase);
  EXPECT_EQ(settings.Generator.words, 8);
}

// Cancel keeps everything, the generator's defaults chosen meanwhile too.
TEST_F(SettingsDialogTest, CancelKeepsEverything) {
  TnSettings settings;
  PmTestAnswerNextDialog(ids::SettingsDialog, [&](HWND dlg) {
    Press(dlg, ids::SetAutoSaveCheck);
    ChoosePassphrases(dlg);
    Press(dlg, DID_CANCEL);
  });
  EXPECT_EQ(Run(settings), 0u);
  // Compares the whole object with a fresh default one, so a single setting that slipped through
  // would fail the test.
  EXPECT_EQ(settings, TnSettings{});
}

}  // namespace
