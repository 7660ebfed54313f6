// The Password Configuration dialog: the answer start-up takes, by buttons, mnemonics,
// Enter and closing; a long passphrase; the passphrase never shown or copied.
#include <QImage>
#include <QWidget>

#include "dialogs/dialog_ids.h"
#include "dialogs/password_dialog.h"
#include "dialogs_fixture.h"

namespace {

class PasswordDialogTest : public DialogsTest {};

// Result 1 and the encryption flag are separate answers. An empty or single-space passphrase still
// returns 1 but leaves the flag off, and the single space comes back as typed.
TEST_F(PasswordDialogTest, TheFlagIsSetOnlyForANonBlankPassphrase) {
  struct Case {
    const char* what;
    std::string typed;
    int button;  // 1, 2, 0 for closing the window, 'U' or 'D' for the mnemonic, 'E' for Enter
    ULONG result;
    bool encrypted;
    std::string passphrase;
  };
  const Case cases[] = {
      {"a passphrase", "correct horse", 1, 1, true, "correct horse"},
      {"empty", "", 1, 1, false, ""},
      {"one space", " ", 1, 1, false, " "},
      {"two spaces count", "  ", 1, 1, true, "  "},
      {"typed, then Don't encrypt", "correct horse", 2, 0, false, ""},
      {"typed, then closed", "correct horse", 0, 0, false, ""},
      {"typed, then Alt+U", "correct horse", 'U', 1, true, "correct horse"},
      {"typed, then Alt+D", "correct horse", 'D', 0, false, ""},
      {"typed, then Enter", "correct horse", 'E', 1, true, "correct horse"},
      {"not ASCII", "gr\xC3\xBCn \xE2\x82\xAC", 1, 1, true, "gr\xC3\xBCn \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    tn::PasswordAnswer answer;
    HWND focus = 0, field = 0;
    // Queued before the dialog runs, because RunPasswordDialog returns only once this handler has
    // ended the dialog.
    PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
      focus = WinQueryFocus(HWND_DESKTOP);
      field = WinWindowFromID(dlg, tn::PassphraseField);
      // Typed without naming a window, so the text relies on the dialog opening with the focus in
      // the passphrase field; the focus noted above is compared after the run.
      if (!c.typed.empty()) PmTestTypeText(c.typed);
      // The letter codes must be sorted out before the plain numbers. 'E' is 69, and the last
      // numeric branch would look it up as a control id, as it does with 1 and 2.
      if (c.button == 'E')
        PmTestPressKey(Qt::Key_Return, 0, field);
      else if (c.button == 'U' || c.button == 'D')
        PmTestPressKey(c.button == 'U' ? Qt::Key_U : Qt::Key_D, Qt::AltModifier);
      else if (c.button)
        PmTestPressButton(WinWindowFromID(dlg, static_cast<ULONG>(c.button)));
      else
        PmTestWidgetOf(dlg)->close();
    });
    EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), c.result) << c.what;
    EXPECT_EQ(focus, field) << c.what;
    EXPECT_EQ(answer.UseEncryption, c.encrypted) << c.what;
    EXPECT_EQ(answer.Passphrase, c.passphrase) << c.what;
    // However the dialog ended, its owner must take input again.
    EXPECT_TRUE(WinIsWindowEnabled(frame_)) << c.what;
  }
}

TEST_F(PasswordDialogTest, APassphraseOfFourThousandNinetyFiveBytesIsTakenWholeAndNoMore) {
  const std::string full(4095, 'p');
  PmTestSetClipboardText(full + "q");
  std::string afterLongPaste;
  PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
    HWND field = WinWindowFromID(dlg, tn::PassphraseField);
    PmTestPressKey(Qt::Key_V, Qt::ControlModifier, field);  // one past the limit: refused
    // Read before the second paste, which would hide the difference: a field that cut the 4096
    // bytes down to 4095 would already hold the expected text here.
    afterLongPaste = ItemText(dlg, tn::PassphraseField);
    PmTestSetClipboardText(full);
    PmTestPressKey(Qt::Key_V, Qt::ControlModifier, field);
    // The field is full at 4095 bytes, so this letter must leave the passphrase equal to the
    // pasted text.
    PmTestTypeText("z", field);
    PmTestPressButton(WinWindowFromID(dlg, tn::UseEncryptionButton));
  });
  tn::PasswordAnswer answer;
  EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), 1u);
  EXPECT_EQ(afterLongPaste, "");
  EXPECT_EQ(answer.Passphrase, full);
  EXPECT_TRUE(answer.UseEncryption);
  // The clipboard outlives the dialog, so it is emptied for the tests that follow.
  PmTestSetClipboardText("");
}

TEST_F(PasswordDialogTest, ThePassphraseIsNeitherShownNorCopiedAndGoesWithTheAnswer) {
  const std::string secret = "correct horse";
  bool hidden = false, grabbed = false;
  std::string title;
  PmTestSetClipboardText("before");
  PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
    HWND field = WinWindowFromID(dlg, tn::PassphraseField);
    PmTestTypeText(secret, field);
    grabbed = PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_password.png"));
    // Typed characters do not show: the field looks the same as one holding other text.
    const QImage with = PmTestWidgetOf(field)->grab().toImage();
    // Thirteen letters, as many as in the secret, because a field that paints one mark per
    // character would look different for another length.
    PmTestSetText(field, "abcdefghijklm");
    const QImage other = PmTestWidgetOf(field)->grab().toImage();
    hidden = with == other;
    PmTestSetText(field, secret);
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier, field);
    PmTestPressKey(Qt::Key_C, Qt::ControlModifier, field);
    PmTestPressKey(Qt::Key_X, Qt::ControlModifier, field);  // cuts nothing to the clipboard
    // Set again so that the answer can be checked against the secret whatever the cut did to the
    // field.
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
  // Wiping destroys what the checks above compare, so it comes last; it must clear the flag as
  // well as the text.
  answer.Wipe();
  EXPECT_EQ(answer.Passphrase, "");
  EXPECT_FALSE(answer.UseEncryption);
  PmTestSetClipboardText("");
}

}  // namespace
