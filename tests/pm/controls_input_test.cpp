// Each control driven through real input: what it tells its owner, what it refuses,
// and what the program reads back.
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include "controls_fixture.h"

namespace {

using NoteList = std::vector<PmControlsTest::Note>;

TEST_F(PmControlsTest, ButtonsTellTheirOwnerAsPmDoes) {
  HWND push = Control(WC_BUTTON, "~Apply", BS_PUSHBUTTON, 10, 10, 10, 80, 28);
  HWND box = Control(WC_BUTTON, "~Remember", BS_AUTOCHECKBOX, 11, 10, 50, 120, 24);
  ASSERT_TRUE(push && box);

  PmTestPressButton(push);
  PmTestPressButton(box);
  EXPECT_EQ(Notes(),
            (NoteList{{WM_COMMAND, 10, CMDSRC_PUSHBUTTON, false}, {WM_CONTROL, 11, BN_CLICKED, true}}));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 1);

  // The program's own setting is quiet and answers the previous state.
  Notes().clear();
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(0), nullptr)), 1);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 0);
  EXPECT_TRUE(Notes().empty());

  // Space on the focused box ticks it again, like a click.
  PmTestPressKey(Qt::Key_Space, 0, box);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 1);

  // A plain check box reports the click and leaves the state to its owner.
  HWND plain = Control(WC_BUTTON, "Plain", BS_CHECKBOX, 12, 10, 80, 120, 24);
  Notes().clear();
  PmTestPressButton(plain);
  EXPECT_EQ(Notes(), (NoteList{{WM_CONTROL, 12, BN_CLICKED, true}}));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(plain, BM_QUERYCHECK, nullptr, nullptr)), 0);
}

TEST_F(PmControlsTest, BitmapButtonAutosizesToItsBitmapAndKeepsFocusAndPressedLook) {
  QImage image(24, 24, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  PmImageDef def;
  def.data.assign(png.begin(), png.end());
  PmAddBitmapResource(0, 257, def);
  HWND b = WinCreateWindow(client_, WC_BUTTON, "#257",
                           WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP | BS_NOPOINTERFOCUS | BS_AUTOSIZE, 10, 10,
                           -1, -1, client_, HWND_TOP, 257, nullptr, nullptr);
  ASSERT_NE(b, 0u);
  SWP swp;
  WinQueryWindowPos(b, &swp);
  EXPECT_GE(swp.cx, 24);
  EXPECT_LE(swp.cx, 40);
  EXPECT_GE(swp.cy, 24);
  EXPECT_LE(swp.cy, 40);

  // A click does not take the focus.
  PmTestPressButton(b);
  EXPECT_EQ(Notes(), (NoteList{{WM_COMMAND, 257, CMDSRC_PUSHBUTTON, false}}));
  EXPECT_NE(WinQueryFocus(HWND_DESKTOP), b);
  auto* button = qobject_cast<QAbstractButton*>(PmTestWidgetOf(b));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->icon().isNull());
}

// Tab goes round the tab stops. A button that a click leaves without the focus (a
// toolbar's) is one of them only when it says so.
TEST_F(PmControlsTest, TabVisitsAButtonThatTakesNoFocusFromAClickOnlyWhenItIsATabStop) {
  for (const bool tabStop : {false, true}) {
    SCOPED_TRACE(tabStop ? "tab stop" : "no tab stop");
    HWND first = Control(WC_ENTRYFIELD, "", WS_TABSTOP | ES_MARGIN, 61, 10, 100, 200, 24);
    HWND tool = Control(WC_BUTTON, "Open", (tabStop ? WS_TABSTOP : 0) | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 62,
                        10, 60, 60, 30);
    HWND last = Control(WC_ENTRYFIELD, "", WS_TABSTOP | ES_MARGIN, 63, 10, 10, 200, 24);
    PmTestClick(first, 5, 5);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), first);
    std::vector<HWND> visited;
    for (int i = 0; i < 3; ++i) {
      PmTestPressKey(Qt::Key_Tab);
      visited.push_back(WinQueryFocus(HWND_DESKTOP));
    }
    const std::vector<HWND> expected =
        tabStop ? std::vector<HWND>{tool, last, first} : std::vector<HWND>{last, first, last};
    EXPECT_EQ(visited, expected);
    for (HWND h : {first, tool, last}) WinDestroyWindow(h);
  }
}

TEST_F(PmControlsTest, EntryFieldRefusesTypingAndPastingPastItsLimit) {
  HWND e = Control(WC_ENTRYFIELD, "", ES_MARGIN, 20, 10, 10, 200, 24);
  ASSERT_NE(e, 0u);
  WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(6), nullptr);
  EXPECT_FALSE(WinSendMsg(e, EM_QUERYCHANGED, nullptr, nullptr));

  PmTestSetText(e, "abcdefgh");
  EXPECT_EQ(Text(e), "abcdef");
  EXPECT_TRUE(WinSendMsg(e, EM_QUERYCHANGED, nullptr, nullptr));
  EXPECT_FALSE(WinSendMsg(e, EM_QUERYCHANGED, nullptr, nullptr));  // once per change

  // A paste that does not fit is refused whole, not cut.
  PmTestSetText(e, "ab");
  PmTestSetClipboardText("12345");
  PmTestPressKey(Qt::Key_V, Qt::ControlModifier, e);
  EXPECT_EQ(Text(e), "ab");
  PmTestSetClipboardText("1234");
  PmTestPressKey(Qt::Key_V, Qt::ControlModifier, e);
  EXPECT_EQ(Text(e), "ab1234");

  // Every change is sent to the owner as EN_CHANGE.
  Notes().clear();
  PmTestTypeText("x", e);  // refused: full
  PmTestPressKey(Qt::Key_Backspace, 0, e);
  EXPECT_EQ(Notes(), (NoteList{{WM_CONTROL, 20, EN_CHANGE, true}}));
  EXPECT_EQ(Text(e), "ab123");

  // The limit counts the bytes the program reads back.
  PmTestSetText(e, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // four two-byte letters
  EXPECT_EQ(Text(e), "\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(PmControlsTest, UnreadableEntryFieldShowsNoneOfItsCharacters) {
  HWND e = Control(WC_ENTRYFIELD, "", ES_MARGIN | ES_UNREADABLE, 21, 10, 10, 200, 24);
  const QImage empty = PmTestWidgetOf(e)->grab().toImage();
  PmTestSetText(e, "secret");
  EXPECT_EQ(Text(e), "secret");
  const QImage secret = PmTestWidgetOf(e)->grab().toImage();
  PmTestSetText(e, "public");
  // Six characters show as six of the same mark, whichever they are.
  EXPECT_EQ(PmTestWidgetOf(e)->grab().toImage(), secret);
  EXPECT_NE(secret, empty);
}

TEST_F(PmControlsTest, MleHoldsLinesAndReportsChanges) {
  HWND m = Control(WC_MLE, "first", MLS_BORDER | MLS_WORDWRAP, 22, 10, 10, 200, 80);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(Text(m), "first");
  PmTestClick(m, 100, 40);
  PmTestPressKey(Qt::Key_End, Qt::ControlModifier, m);
  PmTestPressKey(Qt::Key_Return, 0, m);
  PmTestTypeText("second", m);
  EXPECT_EQ(Text(m), "first\nsecond");
  EXPECT_TRUE(WinSendMsg(m, MLM_QUERYCHANGED, nullptr, nullptr));
  WinSetWindowText(m, "replaced");
  EXPECT_EQ(Text(m), "replaced");
}

// A right click on a text field is the program's: its procedure hears it, and the
// toolkit's own Undo/Cut/Copy/Paste menu never opens.
TEST_F(PmControlsTest, ARightClickOnATextFieldReachesItsProcedureAndOpensNoToolkitMenu) {
  struct Case {
    const char* what;
    PCSZ cls;
    ULONG style;
    LONG cy;
  };
  const std::vector<Case> cases = {
      {"entry field", WC_ENTRYFIELD, ES_MARGIN, 24},
      {"unreadable entry field", WC_ENTRYFIELD, ES_MARGIN | ES_UNREADABLE, 24},
      {"multi-line entry field", WC_MLE, MLS_BORDER | MLS_WORDWRAP, 80},
      {"spin button", WC_SPINBUTTON, SPBS_MASTER | SPBS_NUMERICONLY, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND f = Control(c.cls, "12", c.style, 60, 10, 10, 200, c.cy);
    ASSERT_NE(f, 0u);
    PmTestPumpUntilIdle();
    PmTestSpy spy({f, client_});
    bool menuShown = false;
    // A toolkit menu would run its own loop inside the click or key; this ends it.
    const auto endAnyMenu = [&menuShown] {
      QTimer::singleShot(150, [&menuShown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
          menuShown = true;
          popup->close();
        }
      });
    };
    endAnyMenu();
    PmTestClick(f, 20, c.cy / 2, 2);
    PmTestPumpFor(250);
    EXPECT_FALSE(menuShown);
    std::vector<ULONG> heard;
    for (const PmTestMsg& m : spy.Take({WM_BUTTON2DOWN, WM_CONTEXTMENU}))
      heard.push_back(m.hwnd == f ? m.msg : m.msg | 0x10000);  // marked when the parent heard it
    EXPECT_EQ(heard, (std::vector<ULONG>{WM_BUTTON2DOWN, WM_CONTEXTMENU}));
    // A key is heard once, not once more by each inner widget.
    PmTestClick(f, 20, c.cy / 2);
    spy.Take();
    PmTestTypeText("3", f);
    int keys = 0;
    for (const PmTestMsg& m : spy.Take({WM_CHAR})) keys += m.hwnd == f;
    EXPECT_EQ(keys, 2);  // down and up
    // Nor does the menu key open the toolkit's menu: the procedure hears it from the keyboard.
    // (The X11 platform turns the key into a context menu event for the focus widget.)
    endAnyMenu();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(4, 4), focus->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(focus, &fromKey);
    PmTestPumpFor(250);
    EXPECT_FALSE(menuShown);
    const auto asked = spy.Take({WM_CONTEXTMENU});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].hwnd, f);
    EXPECT_EQ(SHORT2FROMMP(asked[0].mp2), FALSE);  // not from the pointer
    WinDestroyWindow(f);
  }
}

// An owner that draws the list's items, as the page dialog's column list does.
struct DrawLog {
  int measured = 0;
  std::vector<std::pair<LONG, ULONG>> drawn;  // item, fsState
  RECTL lastRect{};
};
DrawLog g_draw;

MRESULT EXPENTRY DrawingOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_MEASUREITEM) {
    ++g_draw.measured;
    return MRFROM2SHORT(22, 0);
  }
  if (msg == WM_DRAWITEM) {
    auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
    g_draw.drawn.emplace_back(item->idItem, item->fsState);
    g_draw.lastRect = item->rclItem;
    WinFillRect(item->hps, &item->rclItem, item->fsState ? CLR_BLUE : CLR_WHITE);
    item->fsState = item->fsStateOld = FALSE;
    return MRFROMLONG(TRUE);
  }
  return PmControlsTest::OwnerProc(hwnd, msg, mp1, mp2);
}

TEST_F(PmControlsTest, ListBoxSelectsByMouseAndKeyboardAndAnswersItsMessages) {
  HWND l = Control(WC_LISTBOX, "", 0, 30, 10, 10, 200, 150);
  ASSERT_NE(l, 0u);
  for (const char* t : {"User", "Password", "URL"})
    WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("Memo"))), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)), 4);
  EXPECT_EQ(
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(l, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr))),
      LIT_NONE);

  PmTestPickListItem(l, 2);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)), 2);
  PmTestPressKey(Qt::Key_Down, 0, l);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)), 3);
  EXPECT_EQ(Notes(), (NoteList{{WM_CONTROL, 30, LN_SELECT, true}, {WM_CONTROL, 30, LN_SELECT, true}}));

  WinSendMsg(l, LM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP("Serial Number"));
  char buf[8];
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMTEXT, MPFROM2SHORT(3, sizeof buf), MPFROMP(buf))), 7);
  EXPECT_STREQ(buf, "Serial ");
  WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)), 0);
  WinSendMsg(l, LM_DELETEALL, nullptr, nullptr);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0);
}

TEST_F(PmControlsTest, OwnerDrawnListBoxAsksItsOwnerToMeasureAndDraw) {
  g_draw = {};
  WinSubclassWindow(client_, DrawingOwner);
  HWND l = Control(WC_LISTBOX, "", LS_OWNERDRAW, 31, 10, 10, 210, 160);
  for (const char* t : {"a", "b", "c"}) WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
  WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
  PmTestPumpUntilIdle();
  PmTestWidgetOf(l)->repaint();
  EXPECT_GE(g_draw.measured, 1);
  ASSERT_FALSE(g_draw.drawn.empty());
  bool sawSelected = false, sawPlain = false;
  for (auto [item, state] : g_draw.drawn) {
    if (item == 1) sawSelected |= state != 0;
    if (item != 1) sawPlain |= state == 0;
  }
  EXPECT_TRUE(sawSelected);
  EXPECT_TRUE(sawPlain);
  // Items are as tall as the owner said; the rectangle is in the list's PM coordinates.
  EXPECT_EQ(g_draw.lastRect.yTop - g_draw.lastRect.yBottom, 22);
  EXPECT_GT(g_draw.lastRect.xRight, 150);
  // The owner's blue fill shows, with no highlight of the list's own over it.
  QImage shot = PmTestWidgetOf(l)->grab().toImage();
  const int row = 22 + 11 + 2;
  EXPECT_EQ(shot.pixelColor(60, row), QColor(Qt::blue)) << "selected item";
  EXPECT_EQ(shot.pixelColor(60, 11 + 2), QColor(Qt::white)) << "plain item";
}

TEST_F(PmControlsTest, SpinButtonWrapsAtItsLimitsAndTakesValidTypedText) {
  HWND s = Control(WC_SPINBUTTON, "", SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT, 40, 10, 10, 90, 26);
  ASSERT_NE(s, 0u);
  WinSendMsg(s, SPBM_SETLIMITS, MPFROMLONG(31), MPFROMLONG(1));
  EXPECT_TRUE(WinSendMsg(s, SPBM_SETCURRENTVALUE, MPFROMLONG(30), nullptr));
  EXPECT_FALSE(WinSendMsg(s, SPBM_SETCURRENTVALUE, MPFROMLONG(32), nullptr));
  LONG v = 0;
  auto query = [&] {
    return WinSendMsg(s, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  };

  PmTestSpin(s, 2);  // 30, 31, then round to 1
  EXPECT_TRUE(query());
  EXPECT_EQ(v, 1);
  PmTestSpin(s, -1);
  query();
  EXPECT_EQ(v, 31);
  EXPECT_EQ(Notes().size(), 3u);
  EXPECT_EQ(Notes().back(), (PmControlsTest::Note{WM_CONTROL, 40, SPBN_CHANGE, true}));

  PmTestSetText(s, "17");
  EXPECT_TRUE(query());
  EXPECT_EQ(v, 17);
  PmTestSetText(s, "");  // nothing valid typed: the last value stays
  EXPECT_FALSE(query());
  EXPECT_EQ(v, 17);
}

TEST_F(PmControlsTest, NotebookTurnsPagesByTabAndByMessageAndShowsEachStatusLine) {
  HWND nb = Control(WC_NOTEBOOK, "", BKS_TABBEDDIALOG | BKS_MAJORTABTOP, 50, 0, 0, 600, 380);
  ASSERT_NE(nb, 0u);
  const char* names[] = {"Home", "Work", "Bank"};
  ULONG ids[3];
  HWND pages[3];
  for (int i = 0; i < 3; ++i) {
    ids[i] = LONGFROMMR(WinSendMsg(nb, BKM_INSERTPAGE, nullptr,
                                   MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, BKA_LAST)));
    ASSERT_NE(ids[i], 0u);
    pages[i] = WinCreateWindow(nb, WC_STATIC, names[i], SS_TEXT, 0, 0, 10, 10, nb, HWND_TOP, 100 + i, nullptr,
                               nullptr);
    WinSendMsg(nb, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[i]), MPFROMHWND(pages[i]));
    WinSendMsg(nb, BKM_SETTABTEXT, MPFROMLONG(ids[i]), MPFROMP(names[i]));
    std::string status = std::string(names[i]) + " accounts";
    WinSendMsg(nb, BKM_SETSTATUSLINETEXT, MPFROMLONG(ids[i]), MPFROMP(status.c_str()));
  }
  auto top = [&] {
    return LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
  };
  auto status = [&] {
    auto* label = PmTestWidgetOf(nb)->findChild<QLabel*>(QStringLiteral("statusLine"));
    return label && label->isVisible() ? label->text().toStdString() : std::string();
  };
  EXPECT_EQ(top(), ids[0]);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGECOUNT, nullptr, MPFROMSHORT(BKA_END))), 3u);
  EXPECT_EQ(
      LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, MPFROMLONG(ids[0]), MPFROM2SHORT(BKA_NEXT, BKA_MAJOR))),
      ids[1]);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_LAST, BKA_MAJOR))), ids[2]);
  EXPECT_EQ(status(), "Home accounts");

  // The page window fills the page area, and only the top page's window shows.
  SWP swp;
  WinQueryWindowPos(pages[0], &swp);
  EXPECT_GT(swp.cx, 560);
  EXPECT_GT(swp.cy, 280);
  EXPECT_TRUE(WinIsWindowVisible(pages[0]));
  EXPECT_FALSE(WinIsWindowVisible(pages[1]));

  Notes().clear();
  ASSERT_TRUE(PmTestClickNotebookTab(nb, ids[2]));
  EXPECT_EQ(top(), ids[2]);
  EXPECT_EQ(status(), "Bank accounts");
  EXPECT_TRUE(WinIsWindowVisible(pages[2]));
  EXPECT_FALSE(WinIsWindowVisible(pages[0]));
  EXPECT_EQ(Notes(), (NoteList{{WM_CONTROL, 50, BKN_PAGESELECTED, true}}));

  WinSendMsg(nb, BKM_TURNTOPAGE, MPFROMLONG(ids[1]), nullptr);
  EXPECT_EQ(top(), ids[1]);
  EXPECT_EQ(status(), "Work accounts");
  EXPECT_TRUE(WinIsWindowVisible(pages[1]));
  EXPECT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("controls_notebook.png")));

  // Deleting the top page leaves another on top; the window stays the program's.
  EXPECT_TRUE(WinSendMsg(nb, BKM_DELETEPAGE, MPFROMLONG(ids[1]), MPFROMSHORT(BKA_SINGLE)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGECOUNT, nullptr, MPFROMSHORT(BKA_END))), 2u);
  const ULONG now = top();
  EXPECT_TRUE(now == ids[0] || now == ids[2]);
  EXPECT_TRUE(WinIsWindow(hab_, pages[1]));
  EXPECT_FALSE(WinIsWindowVisible(pages[1]));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, BKA_MAJOR))), ids[0]);

  char buf[16];
  BOOKTEXT bt{buf, sizeof buf};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(nb, BKM_QUERYTABTEXT, MPFROMLONG(ids[2]), MPFROMP(&bt))), 4u);
  EXPECT_STREQ(buf, "Bank");
}

}  // namespace

namespace {

TEST_F(PmControlsTest, StaticTextFillsTheBackgroundItIsGiven) {
  HWND s = Control(WC_STATIC, "Hint", SS_TEXT | DT_VCENTER, 60, 10, 10, 120, 24);
  ASSERT_NE(s, 0u);
  LONG yellow = CLR_YELLOW;
  WinSetPresParam(s, PP_BACKGROUNDCOLORINDEX, sizeof yellow, &yellow);
  QImage shot = PmTestWidgetOf(s)->grab().toImage();
  EXPECT_EQ(shot.pixelColor(115, 2), shot.pixelColor(2, 21));
  EXPECT_EQ(shot.pixelColor(115, 2).red(), 255);
  EXPECT_EQ(shot.pixelColor(115, 2).blue(), 0);
}

}  // namespace

namespace {

TEST_F(PmControlsTest, TabGoesFromTheNotebooksTabsIntoItsPage) {
  HWND nb = Control(WC_NOTEBOOK, "", BKS_TABBEDDIALOG | BKS_MAJORTABTOP, 51, 0, 60, 400, 300);
  HWND after = Control(WC_ENTRYFIELD, "", ES_MARGIN, 52, 10, 10, 200, 24);  // made before the page
  const ULONG id = LONGFROMMR(
      WinSendMsg(nb, BKM_INSERTPAGE, nullptr, MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_LAST)));
  HWND field =
      WinCreateWindow(nb, WC_ENTRYFIELD, "", ES_MARGIN, 0, 0, 10, 10, nb, HWND_TOP, 53, nullptr, nullptr);
  WinSendMsg(nb, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(field));
  WinSendMsg(nb, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP("Only"));
  WinSetFocus(HWND_DESKTOP, nb);
  PmTestPressKey(Qt::Key_Tab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
  PmTestPressKey(Qt::Key_Tab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), after);
}

}  // namespace
