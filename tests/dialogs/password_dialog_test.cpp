// The Password Configuration dialog: the answer start-up takes, by buttons, mnemonics,
// Enter and closing; a long passphrase; the passphrase never shown or copied.
#include <QImage>
#include <QWidget>

#include "resources/command_ids.h"
#include "dialogs/password_dialog.h"
#include "dialogs_fixture.h"

namespace {

// Each test queues a script and then calls RunPasswordDialog over frame_. The PasswordAnswer goes
// both ways: Message, AskTwice, the button texts and Check are set before the call and shape the
// dialog, while UseEncryption and Passphrase are read after it. The call returns 1 when a
// passphrase was taken and 0 when the user declined or closed the window, and in that case no
// passphrase comes back.
class PasswordDialogTest : public DialogsTest {};

// A blank passphrase is not taken for "no encryption": the dialog says that encryption
// needs one and stays, and "Don't encrypt" is the way to a plain run.
TEST_F(PasswordDialogTest, TheFlagIsSetOnlyForANonBlankPassphrase) {
  struct Case {
    const char* what;
    std::string typed;
    int button;  // 1, 2, 0 for closing the window, 'U' or 'D' for the mnemonic, 'E' for Enter
    ULONG result;
    bool encrypted;
    std::string passphrase;
    bool refused;  // the dialog stays open with a word about it; then "Don't encrypt"
  };
  // Nothing typed and a single space are both refused, while two spaces are taken as they are. A
  // passphrase typed before declining or closing must not come back in the answer.
  const Case cases[] = {
      {"a passphrase", "correct horse", 1, 1, true, "correct horse", false},
      {"empty", "", 1, 0, false, "", true},
      {"one space", " ", 1, 0, false, "", true},
      {"empty, then Enter", "", 'E', 0, false, "", true},
      {"two spaces count", "  ", 1, 1, true, "  ", false},
      {"typed, then Don't encrypt", "correct horse", 2, 0, false, "", false},
      {"typed, then closed", "correct horse", 0, 0, false, "", false},
      {"typed, then Alt+U", "correct horse", 'U', 1, true, "correct horse", false},
      {"typed, then Alt+D", "correct horse", 'D', 0, false, "", false},
      {"typed, then Enter", "correct horse", 'E', 1, true, "correct horse", false},
      {"not ASCII", "gr\xC3\xBCn \xE2\x82\xAC", 1, 1, true, "gr\xC3\xBCn \xE2\x82\xAC", false},
  };
  for (const Case& c : cases) {
    tn::PasswordAnswer answer;
    HWND focus = 0, field = 0;
    bool stayed = false;
    std::string said;
    PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
      // Read before any typing. The typing below names no target, so it relies on the passphrase
      // field having the focus already.
      focus = WinQueryFocus(HWND_DESKTOP);
      field = WinWindowFromID(dlg, tn::PassphraseField);
      if (!c.typed.empty()) PmTestTypeText(c.typed);
      // The letters are told apart first, because the numbers 1 and 2 are used directly as control
      // ids of the two buttons, and 0 closes the window.
      if (c.button == 'E')
        PmTestPressKey(Qt::Key_Return, 0, field);
      else if (c.button == 'U' || c.button == 'D')
        PmTestPressKey(c.button == 'U' ? Qt::Key_U : Qt::Key_D, Qt::AltModifier);
      else if (c.button)
        PmTestPressButton(WinWindowFromID(dlg, static_cast<ULONG>(c.button)));
      else
        PmTestWidgetOf(dlg)->close();
      // In the other cases the dialog is already on its way out, so there is nothing more to read
      // from it.
      if (!c.refused) return;
      // Gives a dialog that is closing by mistake the time to go, so that being visible afterwards
      // means it stayed.
      PmTestPumpUntilIdle();
      stayed = WinIsWindowVisible(dlg);
      said = ItemText(dlg, tn::ids::PassphraseMessage);
      // Ends the refused dialog by declining. Without this the call would not return, and it is
      // why the refused cases expect 0.
      PmTestPressButton(WinWindowFromID(dlg, tn::DontEncryptButton));
    });
    EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), c.result) << c.what;
    EXPECT_EQ(focus, field) << c.what;
    EXPECT_EQ(answer.UseEncryption, c.encrypted) << c.what;
    EXPECT_EQ(answer.Passphrase, c.passphrase) << c.what;
    // The owner is disabled while a modal dialog is up; it must be usable again whichever way the
    // dialog ended.
    EXPECT_TRUE(WinIsWindowEnabled(frame_)) << c.what;
    EXPECT_EQ(stayed, c.refused) << c.what;
    // For a passphrase that was taken, said was never filled, so the search finds nothing and
    // matches refused being false.
    EXPECT_EQ(said.find("needs a passphrase") != std::string::npos, c.refused) << c.what;
  }
}

// A key ring still to be made: the passphrase is typed twice, and only two that match are
// taken; after a mismatch both fields are empty and the first has the keys again.
TEST_F(PasswordDialogTest, ANewKeyRingTakesOnlyTwoMatchingPassphrases) {
  // The mismatches cover a changed letter, either field left empty and a trailing space, so the
  // comparison must be exact, without trimming.
  const struct {
    const char* what;
    const char* first;
    const char* again;
    bool taken;
  } cases[] = {
      {"the same", "correct horse", "correct horse", true},
      {"one letter off", "correct horse", "correct hose", false},
      {"second empty", "correct horse", "", false},
      {"first empty", "", "correct horse", false},
      {"trailing space", "correct horse", "correct horse ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tn::PasswordAnswer answer;
    answer.AskTwice = true;
    answer.Message = "A new key ring";
    bool againShown = false, stayed = false, emptied = false, refocused = false;
    std::string opening, said;
    PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
      HWND first = WinWindowFromID(dlg, tn::PassphraseField);
      HWND again = WinWindowFromID(dlg, tn::ids::PassphraseAgainField);
      againShown = WinIsWindowVisible(again);
      opening = ItemText(dlg, tn::ids::PassphraseMessage);
      // An empty string in the table leaves the field untouched.
      if (*c.first) PmTestSetText(first, c.first);
      if (*c.again) PmTestSetText(again, c.again);
      PmTestPressButton(WinWindowFromID(dlg, tn::UseEncryptionButton));
      // A matching pair ends the dialog with this press; the rest of the script is for one that
      // stayed open.
      if (c.taken) return;
      PmTestPumpUntilIdle();
      stayed = WinIsWindowVisible(dlg);
      said = ItemText(dlg, tn::ids::PassphraseMessage);
      // Both fields must be emptied, or the next attempt would be added to the remains of the
      // first.
      emptied =
          ItemText(dlg, tn::PassphraseField).empty() && ItemText(dlg, tn::ids::PassphraseAgainField).empty();
      refocused = WinQueryFocus(HWND_DESKTOP) == first;
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_password_mismatch.png")));
      // Typed rather than set, so it adds to whatever the field still holds. Getting exactly
      // "second try" back confirms that it was empty.
      PmTestTypeText("second try", first);
      PmTestSetText(again, "second try");
      PmTestPressButton(WinWindowFromID(dlg, tn::UseEncryptionButton));
    });
    // The result is 1 in all cases, since a mismatch is followed by a second attempt that matches.
    EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), 1u);
    EXPECT_TRUE(againShown);
    EXPECT_EQ(opening, "A new key ring");
    EXPECT_TRUE(answer.UseEncryption);
    EXPECT_EQ(answer.Passphrase, c.taken ? std::string(c.first) : std::string("second try"));
    // The remaining checks are about the refusal, and their variables were not filled in a case
    // that was taken.
    if (c.taken) continue;
    EXPECT_TRUE(stayed);
    EXPECT_NE(said, "A new key ring");
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(refocused);
  }
}

// Each passphrase is tried before it is taken; what the try says is shown in the dialog,
// which asks again until the try takes one or the user gives up.
TEST_F(PasswordDialogTest, APassphraseTheCheckRefusesIsAskedForAgainWithTheReasonShown) {
  for (const bool giveUp : {false, true}) {
    SCOPED_TRACE(giveUp ? "given up" : "third try right");
    std::vector<std::string> tried;
    tn::PasswordAnswer answer;
    answer.Message = "keys.crp is encrypted";
    // The tilde marks the letter that works as the button's mnemonic. The text read back below
    // still contains it.
    answer.UseText = "~Open";
    answer.CancelText = "~Cancel";
    // The dialog calls this with the passphrase before accepting it. A text that comes back is the
    // reason for refusing and is shown in the dialog. The number in it is the count of tries so
    // far, so two wrong ones give "1" and then "2", and a message left standing from the first try
    // would be noticed.
    answer.Check = [&](const std::string& passphrase) -> std::string {
      tried.push_back(passphrase);
      return passphrase == "right one" ? "" : "Wrong for keys.crp: " + std::to_string(tried.size());
    };
    std::vector<std::string> said;
    // againShown starts with the value that fails, so the script has to clear it. emptied starts
    // true because the loop can only turn it false.
    bool againShown = true, emptied = true;
    std::string buttonTexts;
    LONG height = 0;
    PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
      HWND field = WinWindowFromID(dlg, tn::PassphraseField);
      againShown = WinIsWindowVisible(WinWindowFromID(dlg, tn::ids::PassphraseAgainField));
      buttonTexts = ItemText(dlg, tn::UseEncryptionButton) + " " + ItemText(dlg, tn::DontEncryptButton);
      SWP box{};
      WinQueryWindowPos(dlg, &box);
      // Kept to compare with the height of a dialog that asks twice.
      height = box.cy;
      said.push_back(ItemText(dlg, tn::ids::PassphraseMessage));
      for (const char* typed : {"wrong one", "wrong two"}) {
        PmTestTypeText(typed, field);
        PmTestPressKey(Qt::Key_Return, 0, field);
        PmTestPumpUntilIdle();
        said.push_back(ItemText(dlg, tn::ids::PassphraseMessage));
        // Adds up over both tries: one field left filled makes the whole result false.
        emptied = emptied && ItemText(dlg, tn::PassphraseField).empty();
      }
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_password_refused.png")));
      if (giveUp) return PmTestPressButton(WinWindowFromID(dlg, tn::DontEncryptButton));
      PmTestTypeText("right one", field);
      PmTestPressButton(WinWindowFromID(dlg, tn::UseEncryptionButton));
    });
    EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), giveUp ? 0u : 1u);
    EXPECT_FALSE(againShown);
    EXPECT_EQ(buttonTexts, "~Open ~Cancel");
    EXPECT_EQ(said, (std::vector<std::string>{"keys.crp is encrypted", "Wrong for keys.crp: 1",
                                              "Wrong for keys.crp: 2"}));
    EXPECT_TRUE(emptied);
    // Giving up must not run the check again, so the list ends after the two wrong ones.
    EXPECT_EQ(tried, giveUp ? (std::vector<std::string>{"wrong one", "wrong two"})
                            : (std::vector<std::string>{"wrong one", "wrong two", "right one"}));
    EXPECT_EQ(answer.UseEncryption, !giveUp);
    EXPECT_EQ(answer.Passphrase, giveUp ? "" : "right one");
    // Without the second row the dialog is shorter than one that asks twice.
    tn::PasswordAnswer twice;
    twice.AskTwice = true;
    LONG twiceHeight = 0;
    PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
      SWP box{};
      WinQueryWindowPos(dlg, &box);
      twiceHeight = box.cy;
      PmTestPressButton(WinWindowFromID(dlg, tn::DontEncryptButton));
    });
    tn::RunPasswordDialog(frame_, twice);
    // A dialog without the second field must give up the room for it, not merely hide the field.
    EXPECT_LT(height, twiceHeight);
  }
}

TEST_F(PasswordDialogTest, APassphraseOfFourThousandNinetyFiveBytesIsTakenWholeAndNoMore) {
  // The longest passphrase the field takes; the paste of this plus "q" is 4096 bytes.
  const std::string full(4095, 'p');
  PmTestSetClipboardText(full + "q");
  std::string afterLongPaste;
  PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
    HWND field = WinWindowFromID(dlg, tn::PassphraseField);
    PmTestPressKey(Qt::Key_V, Qt::ControlModifier, field);  // one past the limit: refused
    // A paste that is too long is refused as a whole. Cutting it to fit would leave the user with
    // a passphrase other than the one pasted.
    afterLongPaste = ItemText(dlg, tn::PassphraseField);
    PmTestSetClipboardText(full);
    PmTestPressKey(Qt::Key_V, Qt::ControlModifier, field);
    // The field is now full, so one more typed character must be dropped.
    PmTestTypeText("z", field);
    PmTestPressButton(WinWindowFromID(dlg, tn::UseEncryptionButton));
  });
  tn::PasswordAnswer answer;
  EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), 1u);
  EXPECT_EQ(afterLongPaste, "");
  EXPECT_EQ(answer.Passphrase, full);
  EXPECT_TRUE(answer.UseEncryption);
  // The clipboard outlasts the dialog, so it is emptied for the tests that follow.
  PmTestSetClipboardText("");
}

TEST_F(PasswordDialogTest, ThePassphraseIsNeitherShownNorCopiedAndGoesWithTheAnswer) {
  const std::string secret = "correct horse";
  bool hidden = false, grabbed = false;
  std::string title;
  // A known text in the clipboard shows afterwards whether a copy or a cut replaced it.
  PmTestSetClipboardText("before");
  PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
    HWND field = WinWindowFromID(dlg, tn::PassphraseField);
    PmTestTypeText(secret, field);
    grabbed = PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_password.png"));
    // Typed characters do not show: the field looks the same as one holding other text.
    const QImage with = PmTestWidgetOf(field)->grab().toImage();
    // Has 13 characters, as many as "correct horse". A masked field may still show how many
    // characters it holds, so the two pictures can be compared only at equal length.
    PmTestSetText(field, "abcdefghijklm");
    const QImage other = PmTestWidgetOf(field)->grab().toImage();
    hidden = with == other;
    PmTestSetText(field, secret);
    // Selects everything first; without a selection, copying and cutting would have nothing to
    // take and would prove nothing.
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier, field);
    PmTestPressKey(Qt::Key_C, Qt::ControlModifier, field);
    PmTestPressKey(Qt::Key_X, Qt::ControlModifier, field);  // cuts nothing to the clipboard
    // Set once more, so that the answer does not depend on whether the cut removed the text from
    // the field.
    PmTestSetText(field, secret);
    char buf[256] = "";
    WinQueryWindowText(dlg, sizeof buf, buf);
    title = buf;
    PmTestPressButton(WinWindowFromID(dlg, tn::UseEncryptionButton));
  });
  tn::PasswordAnswer answer;
  EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), 1u);
  EXPECT_TRUE(grabbed);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(PmTestClipboardText(), "before");
  EXPECT_EQ(title, "Password Configuration");
  EXPECT_EQ(answer.Passphrase, secret);
  // The passphrase stays in the caller's answer after the dialog has gone. Wipe empties it and
  // also takes back the flag, so that the flag is not left set without a passphrase.
  answer.Wipe();
  EXPECT_EQ(answer.Passphrase, "");
  EXPECT_FALSE(answer.UseEncryption);
  PmTestSetClipboardText("");
}

}  // namespace
