// A dialog from a template that uses every control, run modally and worked through
// real input; what it returns, what it leaves readable, and how it looks.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include "controls_fixture.h"

namespace {

// Names the template when it is registered, when it is run or loaded, and when a test waits for
// the dialog to appear.
constexpr ULONG kDialog = 1500;
enum : ULONG {
  kName = 1001,
  kPass = 1002,
  kNotes = 1003,
  kRemember = 1004,
  kDay = 1005,
  kList = 1006,
  kBook = 1007,
  kUp = 1008,
  kIcon = 1010
};

// DT_MNEMONIC makes the tilde in a label mark its shortcut letter, which the Alt+N step depends
// on.
const ULONG kLabel = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;

// Positions are in dialog units counted from the lower left corner, so a larger y is further up:
// the name row at 180 lies above the password row at 164.
DLGTEMPLATE EveryControl() {
  DLGTEMPLATE t;
  t.id = kDialog;
  t.title = "Account Settings";
  t.x = 20, t.y = 20, t.cx = 262, t.cy = 206;
  // The order of the items is also the Tab order. The tests rely on kName being the first control
  // that takes the focus and kPass being the next. The text #1105 of the kUp button names the
  // bitmap that SetUp registers under that number.
  t.items = {
      {WC_STATIC, "Account", 0, WS_VISIBLE | SS_GROUPBOX, 6, 106, 162, 96},
      {WC_STATIC, "~Name", 0, kLabel, 12, 180, 46, 9},
      {WC_ENTRYFIELD, "", kName, WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 62, 180, 98, 9},
      {WC_STATIC, "Password", 0, kLabel, 12, 164, 46, 9},
      {WC_ENTRYFIELD, "", kPass, WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_UNREADABLE, 62, 164, 98, 9},
      {WC_STATIC, "Notes", 0, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP, 12, 144, 46, 9},
      {WC_MLE, "", kNotes, WS_VISIBLE | WS_TABSTOP | MLS_BORDER | MLS_WORDWRAP | MLS_VSCROLL, 62, 112, 98,
       42},
      {WC_STATIC, "Icon", 0, WS_VISIBLE | SS_GROUPBOX, 176, 150, 80, 52},
      {WC_STATIC, "", kIcon, WS_VISIBLE | SS_ICON, 208, 162, 30, 30},
      {WC_BUTTON, "~Remember me", kRemember, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 176, 132, 80, 11},
      {WC_STATIC, "Day", 0, kLabel, 176, 114, 24, 9},
      {WC_SPINBUTTON, "", kDay, WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT,
       204, 114, 46, 9},
      {WC_STATIC, "Columns", 0, WS_VISIBLE | SS_GROUPBOX, 6, 26, 110, 76},
      {WC_LISTBOX, "", kList, WS_VISIBLE | WS_TABSTOP, 12, 32, 98, 60},
      {WC_NOTEBOOK, "", kBook, WS_VISIBLE | WS_TABSTOP | BKS_TABBEDDIALOG | BKS_MAJORTABTOP, 122, 26, 134,
       82},
      {WC_BUTTON, "OK", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 6, 6, 44, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 6, 44, 14},
      {WC_BUTTON, "#1105", kUp, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, 228, 4, 18, 18},
  };
  return t;
}

// What the dialog hands back, read when OK ends it.
struct Block {
  std::string name, password, notes;
  bool remember = false;
  LONG day = 0;
  LONG column = -1;
  ULONG topPage = 0;
  int initCalls = 0;
  HWND focusAtInit = 0;
  void* param = nullptr;
};
// Set at WM_INITDLG and used again when OK arrives, so the caller's Block has to live until the
// dialog has ended.
Block* g_block = nullptr;
// The notebook chooses these page ids when the pages are inserted. They mean nothing before
// WM_INITDLG has run and are replaced each time AccountDlgProc initialises a dialog.
ULONG g_pages[2];

// Returns at most 255 characters, since the buffer also holds the terminating zero. An id without
// a control has to give an empty string.
std::string ItemText(HWND dlg, ULONG id) {
  char buf[256];
  WinQueryDlgItemText(dlg, id, sizeof buf, buf);
  return buf;
}

MRESULT EXPENTRY AccountDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      // The creation parameter arrives in mp2 and is used at once, so this procedure cannot run
      // with a null one. mp1 holds the control that is about to get the focus.
      g_block = static_cast<Block*>(PVOIDFROMMP(mp2));
      ++g_block->initCalls;
      g_block->param = PVOIDFROMMP(mp2);
      g_block->focusAtInit = HWNDFROMMP(mp1);
      WinSendDlgItemMsg(hwnd, kName, EM_SETTEXTLIMIT, MPFROMSHORT(40), nullptr);
      WinSetDlgItemText(hwnd, kName, "");
      WinSetDlgItemText(hwnd, kNotes, "Shared with the family.");
      // The range is set before the value, so that 15 is checked against 1 to 31 and not against
      // the limits the control started with.
      WinSendDlgItemMsg(hwnd, kDay, SPBM_SETLIMITS, MPFROMLONG(31), MPFROMLONG(1));
      WinSendDlgItemMsg(hwnd, kDay, SPBM_SETCURRENTVALUE, MPFROMLONG(15), nullptr);
      // Items are appended and count from 0, so User is 0 and Serial Number is 3, the index the
      // test picks later.
      for (const char* c : {"User", "Password", "URL", "Serial Number", "Memo"})
        WinSendDlgItemMsg(hwnd, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(c));
      WinSendDlgItemMsg(hwnd, kList, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
      WinSendDlgItemMsg(hwnd, kIcon, SM_SETHANDLE,
                        MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE)), nullptr);
      HWND book = WinWindowFromID(hwnd, kBook);
      const char* tabs[] = {"General", "Advanced"};
      const char* pages[] = {"Settings that every record shares.", "Settings for experts."};
      for (int i = 0; i < 2; ++i) {
        // The id returned here is needed by the three messages below, which attach the window, the
        // tab text and the status line to this page.
        g_pages[i] =
            LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, nullptr,
                                  MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, BKA_LAST)));
        // The page window is created with no size, because BKA_AUTOPAGESIZE leaves it to the
        // notebook to fit it to the page area.
        HWND page = WinCreateWindow(book, WC_STATIC, pages[i], SS_TEXT | DT_WORDBREAK | DT_LEFT | DT_TOP, 0,
                                    0, 0, 0, book, HWND_TOP, 0, nullptr, nullptr);
        WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(g_pages[i]), MPFROMHWND(page));
        WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(g_pages[i]), MPFROMP(tabs[i]));
        WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(g_pages[i]), MPFROMP(tabs[i]));
      }
      // FALSE says that the procedure did not move the focus itself, so it goes to the first
      // control that takes it.
      return MRFROMLONG(FALSE);
    }
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK) {
        // The controls are read before WinDismissDlg, while the dialog is still running. This is
        // the one place where the user's input reaches the Block.
        g_block->name = ItemText(hwnd, kName);
        g_block->password = ItemText(hwnd, kPass);
        g_block->notes = ItemText(hwnd, kNotes);
        g_block->remember =
            SHORT1FROMMR(WinSendDlgItemMsg(hwnd, kRemember, BM_QUERYCHECK, nullptr, nullptr)) == 1;
        // A buffer length of 0 asks for the value as a number, so mp1 has to point to a LONG and
        // not to a text buffer.
        WinSendDlgItemMsg(hwnd, kDay, SPBM_QUERYVALUE, MPFROMP(&g_block->day),
                          MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
        // With nothing selected the list box answers LIT_NONE, which is -1 but comes out of
        // SHORT1FROMMR as 65535. The cast to SHORT turns it back into -1.
        g_block->column = static_cast<SHORT>(
            SHORT1FROMMR(WinSendDlgItemMsg(hwnd, kList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
        g_block->topPage = LONGFROMMR(
            WinSendDlgItemMsg(hwnd, kBook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
        WinDismissDlg(hwnd, DID_OK);
        return nullptr;
      }
      // Passed on to the default procedure, this command would end the dialog with kUp as its
      // result.
      if (SHORT1FROMMP(mp1) == kUp) return nullptr;  // handled: the dialog goes on
      break;
    default: break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class PmDialogTest : public PmControlsTest {
 protected:
  void SetUp() override {
    PmControlsTest::SetUp();
    PmAddDialogResource(0, EveryControl());
    // The button needs a real bitmap, so an arrow is drawn on a transparent 32 by 32 image and
    // registered as PNG bytes, the form in which the resource is stored.
    QImage arrow(32, 32, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 80, 200));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(16, 3), QPoint(29, 18), QPoint(21, 18), QPoint(21, 29), QPoint(11, 29),
                            QPoint(11, 18), QPoint(3, 18)}));
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    arrow.save(&buffer, "PNG");
    PmImageDef def;
    def.data.assign(png.begin(), png.end());
    PmAddBitmapResource(0, 1105, def);
  }
  // Blocks until the dialog ends and returns its result. What a test wants done inside the dialog
  // must be registered with PmTestAnswerNextDialog before this call.
  ULONG Run(Block& block) { return WinDlgBox(HWND_DESKTOP, client_, AccountDlgProc, 0, kDialog, &block); }
};

TEST_F(PmDialogTest, RunsModallyDrivenByInputAndLeavesItsValuesReadable) {
  Block block;
  // The state seen inside the dialog is kept in these locals and checked after Run has returned.
  bool ownerDisabled = false, centred = false, mnemonicLabel = false;
  HWND focusFirst = 0, focusAfterTab = 0, name = 0, pass = 0;
  PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
    ownerDisabled = !WinIsWindowEnabled(frame_);
    SWP d, o;
    WinQueryWindowPos(dlg, &d);
    WinQueryWindowPos(frame_, &o);
    // The centres are compared and not the corners, because the two windows differ in size. One
    // unit of difference is allowed for the halving of odd sizes: 263 / 2 gives 131.
    centred = std::abs((d.x + d.cx / 2) - (o.x + o.cx / 2)) <= 1 &&
              std::abs((d.y + d.cy / 2) - (o.y + o.cy / 2)) <= 1;
    focusFirst = WinQueryFocus(HWND_DESKTOP);
    // A label's mnemonic takes the focus to its field.
    PmTestClick(WinWindowFromID(dlg, kPass), 4, 4);
    // The click before this put the focus in the password field, so Alt+N really has to move it.
    // The name typed below also depends on that move.
    PmTestPressKey(Qt::Key_N, Qt::AltModifier);
    mnemonicLabel = WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dlg, kName);
    name = WinWindowFromID(dlg, kName);
    pass = WinWindowFromID(dlg, kPass);
    PmTestTypeText("alice");
    PmTestPressKey(Qt::Key_Tab);
    focusAfterTab = WinQueryFocus(HWND_DESKTOP);
    PmTestTypeText("s3cret!");
    PmTestPressButton(WinWindowFromID(dlg, kRemember));
    // The procedure set the day to 15, so three steps up give the 18 expected at the end.
    PmTestSpin(WinWindowFromID(dlg, kDay), 3);
    PmTestPickListItem(WinWindowFromID(dlg, kList), 3);
    // The id can be read here because WM_INITDLG has already inserted the pages.
    PmTestClickNotebookTab(WinWindowFromID(dlg, kBook), g_pages[1]);
    PmTestPressButton(WinWindowFromID(dlg, kUp));  // handled by the procedure: stays open
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(Run(block), static_cast<ULONG>(DID_OK));
  // The list holds one entry, so the dialog was shown exactly once and no other came up beside it.
  EXPECT_EQ(PmTestDialogsShown(), std::vector<ULONG>{kDialog});
  EXPECT_EQ(block.initCalls, 1);
  EXPECT_EQ(block.param, &block);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(WinIsWindowEnabled(frame_));
  EXPECT_TRUE(centred);
  // Focus starts on the first control that takes it; Tab goes on in template order.
  EXPECT_EQ(focusFirst, name);
  EXPECT_EQ(block.focusAtInit, name);
  EXPECT_EQ(focusAfterTab, pass);
  EXPECT_TRUE(mnemonicLabel);
  EXPECT_EQ(block.name, "alice");
  EXPECT_EQ(block.password, "s3cret!");
  EXPECT_EQ(block.notes, "Shared with the family.");
  EXPECT_TRUE(block.remember);
  EXPECT_EQ(block.day, 18);
  EXPECT_EQ(block.column, 3);
  EXPECT_EQ(block.topPage, g_pages[1]);
}

// How a dialog ends by the keyboard and the window manager.
struct Ending {
  const char* what;
  // Runs inside the open dialog after a name has been typed, and must end the dialog, or Run would
  // not return.
  std::function<void(HWND)> act;
  // The expected result also tells whether the Block is filled: just DID_OK copies the name.
  ULONG result;
};

TEST_F(PmDialogTest, EnterPressesTheDefaultButtonEscapeAndClosingCancel) {
  const Ending endings[] = {
      {"Enter in a field", [](HWND) { PmTestPressKey(Qt::Key_Return); }, DID_OK},
      {"Escape", [](HWND) { PmTestPressKey(Qt::Key_Escape); }, DID_CANCEL},
      {"closing", [](HWND dlg) { PmTestWidgetOf(dlg)->close(); }, DID_CANCEL},
      {"Cancel", [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL)); }, DID_CANCEL},
      {"Enter on a focused push button",
       [](HWND dlg) {
         HWND cancel = WinWindowFromID(dlg, DID_CANCEL);
         // Enter normally presses the default button, OK. With the focus on another push button it
         // presses that one, so the result here must be DID_CANCEL.
         WinSetFocus(HWND_DESKTOP, cancel);
         PmTestPressKey(Qt::Key_Return, 0, cancel);
       },
       DID_CANCEL},
  };
  for (const Ending& e : endings) {
    // A fresh Block for each ending keeps a name stored by an earlier OK from showing up after a
    // cancel.
    Block block;
    PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
      PmTestTypeText("bob");
      e.act(dlg);
    });
    EXPECT_EQ(Run(block), e.result) << e.what;
    EXPECT_EQ(block.name, e.result == DID_OK ? "bob" : "") << e.what;
    EXPECT_TRUE(WinIsWindowEnabled(frame_)) << e.what;
  }
}

TEST_F(PmDialogTest, ScreenshotLooksLikeADesktopDialog) {
  Block block;
  std::vector<std::pair<std::string, SWP>> placed;
  PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
    // The first control has the focus when the dialog opens, so typing goes to the name and, after
    // Tab, to the password. The picture then shows filled fields.
    PmTestTypeText("alice@example.org");
    PmTestPressKey(Qt::Key_Tab);
    PmTestTypeText("secret");
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("controls_dialog.png")));
    // Labels sit level with their fields, and no control leaves the dialog.
    SWP d;
    WinQueryWindowPos(dlg, &d);
    for (ULONG id :
         std::initializer_list<ULONG>{kName, kPass, kNotes, kRemember, kDay, kList, kBook, DID_OK, kUp}) {
      SWP s;
      // A control's position is relative to the dialog, so it can be compared with the dialog's
      // own width and height, and no corner has to be added.
      WinQueryWindowPos(WinWindowFromID(dlg, id), &s);
      EXPECT_GE(s.x, 0) << id;
      EXPECT_GE(s.y, 0) << id;
      EXPECT_LE(s.x + s.cx, d.cx) << id;
      EXPECT_LE(s.y + s.cy, d.cy) << id;
    }
    // Every text fits its control at the dialog's font.
    for (ULONG id : std::initializer_list<ULONG>{kName, kPass, kDay, kRemember, DID_OK, DID_CANCEL}) {
      // Qt's minimum size hint is the least height at which the control can show its text in the
      // current font. A template row that is too low shows up here as a number, before anyone
      // looks at the picture.
      QWidget* w = PmTestWidgetOf(WinWindowFromID(dlg, id));
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << id;
    }
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(Run(block), static_cast<ULONG>(DID_CANCEL));
}

TEST_F(PmDialogTest, LoadedDialogKeepsItsItemsUntilDestroyed) {
  Block block;
  // Loading creates the controls and runs WM_INITDLG but neither shows the dialog nor waits, so
  // its items can be read and changed before WinProcessDlg runs it.
  HWND dlg = WinLoadDlg(HWND_DESKTOP, client_, AccountDlgProc, 0, kDialog, &block);
  ASSERT_NE(dlg, 0u);
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  EXPECT_EQ(block.initCalls, 1);
  EXPECT_EQ(ItemText(dlg, kNotes), "Shared with the family.");
  EXPECT_TRUE(WinSetDlgItemText(dlg, kName, "carol"));
  EXPECT_EQ(ItemText(dlg, kName), "carol");
  // No control has this id, and asking for its text gives an empty string.
  EXPECT_EQ(ItemText(dlg, 4242), "");
  PmTestAnswerNextDialog(kDialog, [](HWND d) { PmTestPressButton(WinWindowFromID(d, DID_OK)); });
  // OK is pressed without any typing, so the name in the Block comes from the text set before the
  // dialog was shown.
  EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_OK));
  EXPECT_EQ(block.name, "carol");
  EXPECT_TRUE(WinIsWindow(hab_, dlg));  // WinProcessDlg only hides it
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  WinDestroyWindow(dlg);
  // No template is registered under this number. The call has to come back with DID_ERROR and not
  // wait for a dialog that cannot appear.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, AccountDlgProc, 0, 4242, &block), static_cast<ULONG>(DID_ERROR));
}

}  // namespace

namespace {

MRESULT EXPENTRY EndsAtOnceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // The dialog is ended while WinDlgBox is still creating it. The result 7 has to be kept until
    // the call can return it.
    WinDismissDlg(hwnd, 7);
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(PmDialogTest, ADialogDismissedInItsInitialisationEndsAtOnce) {
  // Nothing is registered to answer the dialog, so if it did start to run, no input would end it.
  // The owner must be enabled again here too.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, EndsAtOnceProc, 0, kDialog, nullptr), 7u);
  EXPECT_TRUE(WinIsWindowEnabled(frame_));
  EXPECT_TRUE(PmTestDialogsShown().empty());  // it never showed
}

}  // namespace

namespace {

MRESULT EXPENTRY PlacesItselfProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // With SWP_MOVE alone just the position is used, so the two zeros do not shrink the dialog.
    WinSetWindowPos(hwnd, 0, 5, 7, 0, 0, SWP_MOVE);
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(PmDialogTest, ADialogThatPlacesItselfStaysWhereItWasPut) {
  SWP at{};
  // The position is read once the dialog is on the screen, after the point where one that has not
  // placed itself is centred on its owner. Reading 5 and 7 shows that this step left it alone.
  PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
    WinQueryWindowPos(dlg, &at);
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, PlacesItselfProc, 0, kDialog, nullptr),
            static_cast<ULONG>(DID_CANCEL));
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 7);
}

}  // namespace

namespace {

// The owner is disabled while its dialog runs; afterwards its focus is where it was, not
// on whatever window of it comes first.
TEST_F(PmDialogTest, TheOwnerGetsItsFocusBackWhenItsDialogEnds) {
  HWND first = Control(WC_ENTRYFIELD, "", ES_MARGIN, 61, 10, 10, 200, 24);
  // The second field gets the focus, because the first one is what a search for any field that can
  // take the focus would find.
  HWND second = Control(WC_ENTRYFIELD, "", ES_MARGIN, 62, 10, 50, 200, 24);
  ASSERT_NE(first, 0u);
  WinSetFocus(HWND_DESKTOP, second);
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), second);
  HWND focusInDialog = 0;
  PmTestAnswerNextDialog(kDialog, [&](HWND) {
    focusInDialog = WinQueryFocus(HWND_DESKTOP);
    PmTestPressKey(Qt::Key_Escape);
  });
  // The default procedure is enough here: it turns Escape into DID_CANCEL and needs no Block.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, WinDefDlgProc, 0, kDialog, nullptr),
            static_cast<ULONG>(DID_CANCEL));
  // Without this check the test could pass just because the focus never left the owner's field.
  EXPECT_NE(focusInDialog, second);
  // Events still waiting after the dialog has closed are handled first, so that the focus is read
  // in its final state.
  PmTestPumpUntilIdle();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), second);

  // A field disabled with the focus loses it for good: enabled again, it takes the focus
  // from nobody who has it since.
  WinEnableWindow(second, FALSE);
  // The first field takes the focus while the second is still disabled. Enabling the second
  // afterwards then has a holder to take it from, which must not happen.
  WinSetFocus(HWND_DESKTOP, first);
  WinEnableWindow(second, TRUE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first);
}

}  // namespace
