// The unreadable entry field, where people type passphrases: editing through real keys
// and the clipboard, its byte limit, the messages an entry field answers, the keys it
// hands on to its dialog, and that nothing of it is copied out.
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QWidget>
#include "controls_fixture.h"

namespace {

// Drives an ES_UNREADABLE entry field with simulated keys, clipboard pastes, window messages, a
// mouse drag and an input method event, and reads the result back through the window calls. Field
// makes the control with its byte limit and clicks into it before a test types; Do then replays a
// list of Steps on it. The clipboard outlives a single field, so the tests that fill it set it
// before acting and empty it at the end. One test puts the field into a modal dialog instead,
// whose procedure hands the text back through a string pointer.
class SecretFieldTest : public PmControlsTest {
 protected:
  // The limit is set before anything is typed. The id 30 is the one the notification test expects
  // in WM_CONTROL, and the loops destroy a field before they make the next with the same id.
  HWND Field(ULONG limit) {
    HWND f = Control(WC_ENTRYFIELD, "", WS_TABSTOP | ES_MARGIN | ES_UNREADABLE, 30, 10, 10, 220, 24);
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(limit), nullptr);
    PmTestClick(f, 8, 12);
    return f;
  }
};

// One thing a person does: types text, or presses a key with modifiers.
struct Step {
  const char* typed;
  int key = 0;
  int mods = 0;
};
// The null text is what makes Do press a key instead of typing; key and mods are ignored in a Step
// that has text.
Step Key(int key, int mods = 0) { return {nullptr, key, mods}; }

void Do(HWND f, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.typed)
      PmTestTypeText(s.typed, f);
    else
      PmTestPressKey(s.key, s.mods, f);
  }
}

constexpr int kShift = Qt::ShiftModifier;
constexpr int kCtrl = Qt::ControlModifier;

TEST_F(SecretFieldTest, EditingKeysAndPasteGiveTheTextAPersonExpects) {
  struct Case {
    const char* what;
    const char* clipboard;
    std::vector<Step> steps;
    std::string text;
  };
  // Typing leaves the cursor at the end, and the steps go on from there. In "left, left, delete"
  // the cursor moves from behind d to between b and c, so Delete takes c and "abd" is left. In
  // "right ends a selection at its end" two Shift+Right select ab, and the plain Right stays at 2
  // rather than moving on to 3, which gives "abXcd".
  const std::vector<Case> cases = {
      {"typed", "", {{"abc"}}, "abc"},
      {"backspace", "", {{"abcd"}, Key(Qt::Key_Backspace)}, "abc"},
      {"left, left, delete",
       "",
       {{"abcd"}, Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Delete)},
       "abd"},
      {"home, then typed", "", {{"bcd"}, Key(Qt::Key_Home), {"a"}}, "abcd"},
      {"home, end, typed", "", {{"ab"}, Key(Qt::Key_Home), Key(Qt::Key_End), {"c"}}, "abc"},
      {"right steps over a letter", "", {{"ac"}, Key(Qt::Key_Home), Key(Qt::Key_Right), {"b"}}, "abc"},
      {"shift+left selects, typing replaces",
       "",
       {{"abcd"}, Key(Qt::Key_Left, kShift), Key(Qt::Key_Left, kShift), {"X"}},
       "abX"},
      {"shift+home selects, delete removes",
       "",
       {{"abc"}, Key(Qt::Key_Left), Key(Qt::Key_Home, kShift), Key(Qt::Key_Delete)},
       "c"},
      {"ctrl+a, typed", "", {{"abcd"}, Key(Qt::Key_A, kCtrl), {"z"}}, "z"},
      {"ctrl+a, backspace", "", {{"abcd"}, Key(Qt::Key_A, kCtrl), Key(Qt::Key_Backspace)}, ""},
      {"right ends a selection at its end",
       "",
       {{"abcd"},
        Key(Qt::Key_Home),
        Key(Qt::Key_Right, kShift),
        Key(Qt::Key_Right, kShift),
        Key(Qt::Key_Right),
        {"X"}},
       "abXcd"},
      {"ctrl+backspace takes all before the cursor",
       "",
       {{"abc def"}, Key(Qt::Key_Left), Key(Qt::Key_Backspace, kCtrl)},
       "f"},
      // Left and Backspace step over whole characters of two and three bytes.
      {"not ASCII",
       "",
       {{"gr\xC3\xBCn \xE2\x82\xAC"}, Key(Qt::Key_Left), Key(Qt::Key_Backspace)},
       "gr\xC3\xBCn\xE2\x82\xAC"},
      {"not ASCII, deleted forward",
       "",
       {{"\xC3\xBC\xC3\xA9"}, Key(Qt::Key_Home), Key(Qt::Key_Delete)},
       "\xC3\xA9"},
      {"ctrl+v at the cursor", "XY", {{"ab"}, Key(Qt::Key_Home), Key(Qt::Key_V, kCtrl)}, "XYab"},
      {"shift+insert over a selection",
       "XY",
       {{"ab"}, Key(Qt::Key_A, kCtrl), Key(Qt::Key_Insert, kShift)},
       "XY"},
      {"a pasted line end is no character", "pass\n", {Key(Qt::Key_V, kCtrl)}, "pass"},
      {"no undo", "", {{"ab"}, Key(Qt::Key_Backspace), Key(Qt::Key_Z, kCtrl)}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set even when empty, so that no case can paste what an earlier one left behind.
    PmTestSetClipboardText(c.clipboard);
    HWND f = Field(64);
    Do(f, c.steps);
    EXPECT_EQ(Text(f), c.text);
    // The length is in bytes, not characters: the result of "not ASCII" has 5 characters but 2 + 2
    // + 1 + 3 = 8 bytes.
    EXPECT_EQ(WinQueryWindowTextLength(f), static_cast<LONG>(c.text.size()));
    WinDestroyWindow(f);
  }
  PmTestSetClipboardText("");
}

TEST_F(SecretFieldTest, TheLimitInBytesRefusesTypingAndPastingPastIt) {
  struct Case {
    const char* what;
    ULONG limit;
    const char* clipboard;
    std::vector<Step> steps;
    std::string text;
  };
  // The limit is held against the bytes the field would have afterwards. Three two-byte letters
  // need 6 of 5, so the third is refused whole and 4 bytes stay, with no half character. Pasting
  // xyz after ab would give 5 of 4 and changes nothing, while xy gives exactly 4. Selected bytes
  // are taken off first: 4 - 4 + 4 = 4 still fits.
  const std::vector<Case> cases = {
      {"typing stops at the limit", 4, "", {{"abcdef"}}, "abcd"},
      {"two-byte letters count twice", 5, "", {{"\xC3\xA9\xC3\xA9\xC3\xA9"}}, "\xC3\xA9\xC3\xA9"},
      {"a paste past the limit is refused whole", 4, "xyz", {{"ab"}, Key(Qt::Key_V, kCtrl)}, "ab"},
      {"a paste that fits is taken", 4, "xy", {{"ab"}, Key(Qt::Key_V, kCtrl)}, "abxy"},
      {"a selection's bytes make room",
       4,
       "wxyz",
       {{"abcd"}, Key(Qt::Key_A, kCtrl), Key(Qt::Key_V, kCtrl)},
       "wxyz"},
      {"a full field takes a replacing letter", 3, "", {{"abc"}, Key(Qt::Key_Left, kShift), {"Z"}}, "abZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PmTestSetClipboardText(c.clipboard);
    HWND f = Field(c.limit);
    Do(f, c.steps);
    EXPECT_EQ(Text(f), c.text);
    WinDestroyWindow(f);
  }
  // The passphrase may be 4095 characters long.
  const std::string longest(4095, 'p');
  PmTestSetClipboardText(longest);
  HWND f = Field(4095);
  PmTestPressKey(Qt::Key_V, kCtrl, f);
  PmTestTypeText("q", f);
  // The buffer is larger than the limit on purpose: one of 4096 bytes would cut off a wrongly
  // accepted q and hide it.
  std::string back(5000, '\0');
  back.resize(WinQueryWindowText(f, static_cast<LONG>(back.size()), back.data()));
  EXPECT_EQ(back, longest);
  // The program's own text is taken whole, even past the limit; then only deleting works.
  WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
  WinSetWindowText(f, "program's");
  PmTestTypeText("x", f);
  EXPECT_EQ(Text(f), "program's");
  // Deleting must work although the text stays over the limit: 9 bytes become 8, and 4 are
  // allowed.
  PmTestPressKey(Qt::Key_Backspace, 0, f);
  EXPECT_EQ(Text(f), "program'");
  PmTestSetClipboardText("");
}

TEST_F(SecretFieldTest, AnswersTheEntryFieldsMessages) {
  HWND f = Field(32);
  // Dropped here so that only what the typing causes is compared: one EN_CHANGE for each letter.
  Notes().clear();
  PmTestTypeText("ab", f);
  EXPECT_EQ(Notes(),
            (std::vector<Note>{{WM_CONTROL, 30, EN_CHANGE, true}, {WM_CONTROL, 30, EN_CHANGE, true}}));
  // The query also resets the changed flag, which is why the second one answers FALSE.
  EXPECT_TRUE(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr));
  EXPECT_FALSE(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr));

  // A short buffer gets the text cut and terminated.
  WinSetWindowText(f, "passphrase");
  // Room for four characters and the terminator. The returned length leaves the terminator out,
  // and the question marks show that the call really wrote.
  char small[5] = "????";
  EXPECT_EQ(WinQueryWindowText(f, sizeof small, small), 4);
  EXPECT_STREQ(small, "pass");
  EXPECT_TRUE(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr));

  // The program selects; typing replaces the selection.
  WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(4, 10), nullptr);
  PmTestTypeText("word", f);
  EXPECT_EQ(Text(f), "password");

  WinSendMsg(f, EM_SETREADONLY, MPFROMSHORT(TRUE), nullptr);
  PmTestTypeText("x", f);
  PmTestPressKey(Qt::Key_Backspace, 0, f);
  EXPECT_EQ(Text(f), "password");
  WinSendMsg(f, EM_SETREADONLY, MPFROMSHORT(FALSE), nullptr);

  EXPECT_TRUE(WinSetWindowText(f, ""));
  EXPECT_EQ(Text(f), "");
  EXPECT_EQ(WinQueryWindowTextLength(f), 0);
  PmTestTypeText("new", f);
  EXPECT_EQ(Text(f), "new");
}

TEST_F(SecretFieldTest, NothingIsCopiedOutOfIt) {
  PmTestSetClipboardText("before");
  HWND f = Field(32);
  PmTestTypeText("secret", f);
  // Ctrl+A comes first so that the copy and cut keys after it have something to take. Any of them
  // that worked would replace "before" on the clipboard.
  for (Step s : {Key(Qt::Key_A, kCtrl), Key(Qt::Key_C, kCtrl), Key(Qt::Key_X, kCtrl),
                 Key(Qt::Key_Insert, kCtrl), Key(Qt::Key_Delete, kShift)})
    PmTestPressKey(s.key, s.mods, f);
  EXPECT_EQ(PmTestClipboardText(), "before");
  EXPECT_EQ(Text(f), "secret");  // a cut that copies nothing takes nothing away
  // A drag across the field selects; it carries nothing out.
  PmTestDrag(f, POINTL{4, 12}, POINTL{200, 12});
  EXPECT_EQ(PmTestClipboardText(), "before");
  // Shows that the drag did select: from x 4 to 200 it spans the whole word, so one letter
  // replaces all of it.
  PmTestTypeText("x", f);
  EXPECT_EQ(Text(f), "x");
  PmTestSetClipboardText("");
}

// Dead keys and compose need the input method; it hears nothing of the text.
TEST_F(SecretFieldTest, TakesWhatAnInputMethodCommitsAndTellsItNothing) {
  HWND f = Field(32);
  PmTestTypeText("ab", f);
  QWidget* w = PmTestWidgetOf(f);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("\xC3\xA9"));
  QCoreApplication::sendEvent(w, &commit);
  EXPECT_EQ(Text(f), "ab\xC3\xA9");
  EXPECT_TRUE(w->inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_TRUE(w->inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhHiddenText);
  // An input method may ask for the text around the cursor; for this field the answer has to be
  // empty.
  EXPECT_EQ(w->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
}

// A dialog with the field between a label and a plain field, OK the default button.
constexpr ULONG kDialog = 1600;
constexpr ULONG kSecret = 1601, kOther = 1602;

// Hands the passphrase to the caller of WinDlgBox. The string's address arrives as the create
// parameter in WM_INITDLG and is kept in the window's QWL_USER pointer, so the string must outlive
// the dialog. On OK the text is read before WinDefDlgProc dismisses the dialog; on Cancel the
// string stays as it was.
MRESULT EXPENTRY ReadingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSendDlgItemMsg(hwnd, kSecret, EM_SETTEXTLIMIT, MPFROMSHORT(4095), nullptr);
    WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
  }
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
    auto* read = static_cast<std::string*>(WinQueryWindowPtr(hwnd, QWL_USER));
    // One byte more than the text for the terminator, then cut to the length really copied: "open
    // sesame" needs 12 and ends up as 11.
    read->resize(WinQueryDlgItemTextLength(hwnd, kSecret) + 1);
    read->resize(WinQueryDlgItemText(hwnd, kSecret, static_cast<LONG>(read->size()), read->data()));
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(SecretFieldTest, EnterEscapeAndTabGoOnToTheDialog) {
  DLGTEMPLATE t;
  t.id = kDialog;
  t.title = "Unlock Key Ring";
  t.x = 30, t.y = 30, t.cx = 180, t.cy = 64;
  t.items = {
      {WC_STATIC, "~Passphrase", 0, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 8, 44, 50, 10},
      {WC_ENTRYFIELD, "", kSecret, WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_UNREADABLE, 62, 44, 108, 10},
      {WC_STATIC, "Hint", 0, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 28, 50, 10},
      {WC_ENTRYFIELD, "", kOther, WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 62, 28, 108, 10},
      {WC_BUTTON, "~Open", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 8, 4, 60, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 76, 4, 60, 14},
  };
  PmAddDialogResource(0, std::move(t));
  struct Case {
    const char* what;
    int key;
    int mods;
    ULONG result;
    std::string read;
  };
  const Case cases[] = {
      {"Enter presses the default button", Qt::Key_Return, 0, DID_OK, "open sesame"},
      {"keypad Enter too", Qt::Key_Enter, Qt::KeypadModifier, DID_OK, "open sesame"},
      {"Escape cancels", Qt::Key_Escape, 0, DID_CANCEL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string read;
    HWND focusAfterTab = 0, other = 0;
    // The lambda may capture the locals by reference because it runs inside the WinDlgBox call
    // below, while they still exist.
    PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
      HWND secret = WinWindowFromID(dlg, kSecret);
      other = WinWindowFromID(dlg, kOther);
      PmTestTypeText("open sesame", secret);
      PmTestPressKey(Qt::Key_Tab);
      focusAfterTab = WinQueryFocus(HWND_DESKTOP);
      // Brings the focus back to the passphrase field, so that the last key is pressed where the
      // text was typed.
      PmTestPressKey(Qt::Key_Tab, Qt::ShiftModifier);
      PmTestPressKey(c.key, c.mods, secret);
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, ReadingDlgProc, 0, kDialog, &read), c.result);
    EXPECT_EQ(focusAfterTab, other);
    EXPECT_EQ(read, c.read);
  }
}

// How the field looks with its text partly selected, focused in a dialog.
TEST_F(SecretFieldTest, ShowsOneBulletPerCharacterAndItsSelection) {
  HWND f = Field(64);
  const QImage empty = PmTestWidgetOf(f)->grab().toImage();
  PmTestTypeText("four", f);
  const QImage four = PmTestWidgetOf(f)->grab().toImage();
  PmTestTypeText("\xC3\xBC", f);
  const QImage five = PmTestWidgetOf(f)->grab().toImage();
  // Swaps a character of two bytes for one of a single byte. The picture must not change, so
  // neither the letter nor its byte count can be read off the bullets.
  PmTestPressKey(Qt::Key_Backspace, 0, f);
  PmTestTypeText("x", f);
  // Another fifth character looks the same as the one it replaced.
  EXPECT_EQ(PmTestWidgetOf(f)->grab().toImage(), five);
  EXPECT_NE(four, empty);
  EXPECT_NE(five, four);
  PmTestPressKey(Qt::Key_Left, kShift, f);
  PmTestPressKey(Qt::Key_Left, kShift, f);
  EXPECT_NE(PmTestWidgetOf(f)->grab().toImage(), five);
  EXPECT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("pm_secret_field.png")));
}

}  // namespace
