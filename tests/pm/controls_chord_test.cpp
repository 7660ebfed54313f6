// Key chords on a dialog's text fields: Alt, Ctrl or Meta with a letter is a command
// (a mnemonic, or nothing), never typed text; a character the keyboard layout makes with
// AltGr is typed.
#include <Qt>
#include <string>
#include <vector>
#include "controls_fixture.h"

namespace {

// The same number registers the template, opens it with WinDlgBox and tells PmTestAnswerNextDialog
// which dialog to wait for.
constexpr ULONG kDialog = 1600;
enum : ULONG { kUser = 1601, kMemo = 1602, kPass = 1603, kDay = 1604, kApply = 1605 };

const ULONG kLabel = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
const ULONG kField = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;

// A label's mnemonic leads to the control that follows it, so each label has to stay directly
// before its field. The letters taken are U, M, P, D and A. The chords expected to do nothing use
// Q, W, O and 1, and a new item must not claim one of those.
DLGTEMPLATE RecordLike() {
  DLGTEMPLATE t;
  t.id = kDialog;
  t.title = "Record";
  t.x = 20, t.y = 20, t.cx = 220, t.cy = 120;
  t.items = {
      {WC_STATIC, "~User", 0, kLabel, 6, 100, 50, 9},
      {WC_ENTRYFIELD, "", kUser, kField, 60, 100, 150, 9},
      {WC_STATIC, "~Memo", 0, kLabel, 6, 86, 50, 9},
      {WC_MLE, "", kMemo, WS_VISIBLE | WS_TABSTOP | MLS_BORDER | MLS_WORDWRAP, 60, 62, 150, 32},
      {WC_STATIC, "~Passphrase", 0, kLabel, 6, 46, 50, 9},
      {WC_ENTRYFIELD, "", kPass, kField | ES_UNREADABLE, 60, 46, 150, 9},
      {WC_STATIC, "~Day", 0, kLabel, 6, 30, 50, 9},
      {WC_SPINBUTTON, "", kDay, WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY, 60, 30, 50, 9},
      {WC_BUTTON, "~Apply", kApply, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 120, 6, 44, 14},
      {WC_BUTTON, "OK", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 6, 6, 44, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 6, 44, 14},
  };
  return t;
}

// Counts the Apply commands over the whole dialog. The test compares it before and after each
// chord, so earlier cases do not matter.
int g_applied = 0;

MRESULT EXPENTRY RecordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // The upper limit goes first, then the lower. The 15 that Prepare sets lies inside this range.
    WinSendDlgItemMsg(hwnd, kDay, SPBM_SETLIMITS, MPFROMLONG(31), MPFROMLONG(1));
    return MRFROMLONG(FALSE);
  }
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == kApply) {
    ++g_applied;
    // The default procedure ends a dialog on WM_COMMAND. Returning here instead keeps it open for
    // the cases still to run.
    return nullptr;  // the dialog goes on
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A key as Qt reports it on X11 (AltGr on a German layout); the euro key is named by its
// character, and some systems report AltGr as Ctrl+Alt.
struct Chord {
  const char* name;
  int key;
  const char* text;
  int modifiers;
};
const Chord kAltQ{"Alt+Q", Qt::Key_Q, "q", Qt::AltModifier};
const Chord kAltShiftW{"Alt+Shift+W", Qt::Key_W, "W", Qt::AltModifier | Qt::ShiftModifier};
const Chord kMetaO{"Meta+O", Qt::Key_O, "o", Qt::MetaModifier};
const Chord kCtrlQ{"Ctrl+Q", Qt::Key_Q, "q", Qt::ControlModifier};
const Chord kAlt1{"Alt+1", Qt::Key_1, "1", Qt::AltModifier};
const Chord kAltGrAt{"AltGr+Q as X11 has it", Qt::Key_At, "@", Qt::GroupSwitchModifier};
const Chord kAltGrEuro{"AltGr+E as Ctrl+Alt", 0x20AC, "\xE2\x82\xAC", Qt::ControlModifier | Qt::AltModifier};
const Chord kAltA{"Alt+A (~Apply)", Qt::Key_A, "a", Qt::AltModifier};
const Chord kAltM{"Alt+M (~Memo)", Qt::Key_M, "m", Qt::AltModifier};

enum class Expect { Unchanged, Typed, Applied, FocusToMemo };

struct Case {
  ULONG field;
  Chord chord;
  bool selectAll;
  Expect expect;
};

// Four fields with five chords, each with and without a selection, give 40 cases. Apply adds 4,
// the AltGr characters 6 and the move to the memo 2, so 52 run in one dialog.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (ULONG field : {kUser, kMemo, kPass, kDay}) {
    for (const Chord& c : {kAltQ, kAltShiftW, kMetaO, kCtrlQ, kAlt1})
      for (bool all : {false, true}) cases.push_back({field, c, all, Expect::Unchanged});
    cases.push_back({field, kAltA, false, Expect::Applied});
  }
  // The day field is left out because it takes digits only, so neither character could be typed
  // there.
  for (ULONG field : {kUser, kMemo, kPass})
    for (const Chord& c : {kAltGrAt, kAltGrEuro}) cases.push_back({field, c, false, Expect::Typed});
  cases.push_back({kUser, kAltM, false, Expect::FocusToMemo});
  cases.push_back({kPass, kAltM, false, Expect::FocusToMemo});
  return cases;
}

std::string ItemText(HWND dlg, ULONG id) {
  char buf[256];
  WinQueryDlgItemText(dlg, id, sizeof buf, buf);
  return buf;
}

// The field holds its first text, has the focus and its cursor at the end (or all selected).
void Prepare(HWND dlg, ULONG id, bool selectAll) {
  // All cases share one dialog, so each starts by overwriting what the one before left behind.
  HWND field = WinWindowFromID(dlg, id);
  if (id == kDay)
    WinSendMsg(field, SPBM_SETCURRENTVALUE, MPFROMLONG(15), nullptr);
  else
    WinSetWindowText(field, id == kUser ? "abe" : id == kMemo ? "PIN 1234" : "s3cret");
  PmTestClick(field, 6, 6);
  // In the memo, End alone goes to the end of the line and Ctrl+End to the end of the text. The
  // cursor has to be at the very end because a typed character is expected after the old text.
  PmTestPressKey(Qt::Key_End, id == kMemo ? int(Qt::ControlModifier) : 0);
  if (selectAll) PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
}

class PmChordTest : public PmControlsTest {
 protected:
  void SetUp() override {
    // The base class sets up first, and the template has to be registered before the test body
    // opens the dialog.
    PmControlsTest::SetUp();
    PmAddDialogResource(0, RecordLike());
    g_applied = 0;
  }
};

TEST_F(PmChordTest, AChordTypesNothingActsAsAMnemonicAndAltGrStillTypes) {
  bool ran = false;
  // WinDlgBox does not return until the dialog ends, so the work to do inside it is handed over
  // beforehand. The ran flag shows that it was really carried out.
  PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
    ran = true;
    for (const Case& c : Cases()) {
      SCOPED_TRACE(testing::Message()
                   << "field " << c.field << ", " << c.chord.name << (c.selectAll ? ", all selected" : ""));
      Prepare(dlg, c.field, c.selectAll);
      const HWND field = WinWindowFromID(dlg, c.field);
      ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), field);
      const std::string before = ItemText(dlg, c.field);
      const int applied = g_applied;
      PmTestPressKeyTyping(c.chord.key, c.chord.text, c.chord.modifiers);
      // A button's mnemonic clicks it the way Qt animates a click.
      if (c.expect == Expect::Applied) PmTestPumpFor(250);

      EXPECT_EQ(ItemText(dlg, c.field), c.expect == Expect::Typed ? before + c.chord.text : before);
      EXPECT_EQ(g_applied - applied, c.expect == Expect::Applied ? 1 : 0);
      // The focus moves just for the memo's mnemonic. Apply is clicked by its mnemonic while the
      // focus stays in the field.
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP),
                c.expect == Expect::FocusToMemo ? WinWindowFromID(dlg, kMemo) : field);
      EXPECT_TRUE(WinIsWindowVisible(dlg));
    }
    // The cases leave the dialog open, so Cancel has to end it and let WinDlgBox return
    // DID_CANCEL.
    PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, RecordDlgProc, 0, kDialog, nullptr),
            static_cast<ULONG>(DID_CANCEL));
  EXPECT_TRUE(ran);
}

}  // namespace
