// The container under a person's hands: real mouse and key events on its views.
#include "container_fixture.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

class ContainerInput : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    cols_ = Columns();
    SetView(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
    recs_ = Fill({"Bank", "Mail", "Shop", "Forum"});
    Show();
  }

  void Click(KeyRec* rec, PFIELDINFO field, int button = 1) {
    ASSERT_TRUE(PmTestClickRecord(cnr_, &rec->core, field, button));
  }
  void Wait(int ms) { PmTestPumpFor(ms); }

  std::vector<PFIELDINFO> cols_;
  std::vector<KeyRec*> recs_;
};

}  // namespace

TEST_F(ContainerInput, AClickSelectsTheRecordAndTellsTheOwner) {
  Click(recs_[1], cols_[2]);
  EXPECT_EQ(Selected(), &recs_[1]->core);
  Click(recs_[2], cols_[1]);  // the other half of the split view
  EXPECT_EQ(Selected(), &recs_[2]->core);
  EXPECT_FALSE(recs_[1]->core.flRecordAttr & CRA_SELECTED);
  ASSERT_FALSE(notes_.empty());
  EXPECT_EQ(notes_.back().code, CN_EMPHASIS);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ContainerInput, DoubleClickAndEnterNotifyEnter) {
  ASSERT_TRUE(PmTestDoubleClickRecord(cnr_, &recs_[0]->core, cols_[2]));
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
  EXPECT_EQ(notes_.back().rec, &recs_[0]->core);
  EXPECT_EQ(notes_.back().key, static_cast<ULONG>(FALSE));
  notes_.clear();
  Click(recs_[3], cols_[1]);
  PmTestPressKey(Qt::Key_Return);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
  EXPECT_EQ(notes_.back().rec, &recs_[3]->core);
  EXPECT_EQ(notes_.back().key, static_cast<ULONG>(TRUE));
}

TEST_F(ContainerInput, RightClickAsksForTheMenuOfTheRecordUnderThePointer) {
  Click(recs_[0], cols_[2]);
  notes_.clear();
  Click(recs_[2], cols_[2], 2);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_CONTEXTMENU}));
  EXPECT_EQ(notes_.back().rec, &recs_[2]->core);
  EXPECT_EQ(Selected(), &recs_[2]->core);  // the menu's commands act on it

  // Empty space below the last record: no record.
  notes_.clear();
  POINTL at;
  ASSERT_TRUE(PmTestRecordPoint(cnr_, &recs_[3]->core, cols_[2], &at));
  PmTestClick(cnr_, at.x, 40, 2);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_CONTEXTMENU}));
  EXPECT_EQ(notes_.back().rec, nullptr);
  EXPECT_EQ(Selected(), &recs_[2]->core);

  notes_.clear();
  PmTestPressKey(Qt::Key_Menu);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_CONTEXTMENU}));
  EXPECT_EQ(notes_.back().rec, &recs_[2]->core);
}

TEST_F(ContainerInput, CursorKeysMoveTheOneSelection) {
  Click(recs_[0], cols_[2]);
  struct Step {
    int key;
    size_t expect;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},       {Qt::Key_End, 3},
               {Qt::Key_Down, 3}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 0}};
  for (const Step& s : steps) {
    PmTestPressKey(s.key);
    EXPECT_EQ(Selected(), &recs_[s.expect]->core) << "key " << s.key;
    EXPECT_EQ(Send(CM_QUERYRECORDEMPHASIS, MPFROMP(Selected()), MPFROMSHORT(CRA_SELECTED)), nullptr);
  }
}

TEST_F(ContainerInput, F2EditsTheCellAndTheTextArrivesWithEndEdit) {
  Click(recs_[1], cols_[2]);
  notes_.clear();
  PmTestPressKey(Qt::Key_F2);
  ASSERT_EQ(EditorText(), "user1");
  PmTestTypeText("alice");
  PmTestPressKey(Qt::Key_Return);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT, CN_REALLOCPSZ, CN_ENDEDIT}));
  EXPECT_EQ(notes_.back().rec, &recs_[1]->core);
  EXPECT_EQ(notes_.back().field, cols_[2]);
  EXPECT_EQ(notes_.back().text, "alice");  // read from CID_MLE while CN_ENDEDIT runs
  EXPECT_EQ(notes_.back().key, 6u);        // the text's bytes with the NUL
  EXPECT_EQ(EditorText(), "-");            // gone afterwards
  EXPECT_STREQ(recs_[1]->User, "user1");   // the owner said no to CN_REALLOCPSZ
}

// The editor is the container's CID_MLE: a right click in it is the program's, and the
// toolkit's own edit menu does not open over the record.
TEST_F(ContainerInput, ARightClickInTheInPlaceEditorOpensNoToolkitMenuAndTheEditGoesOn) {
  Click(recs_[1], cols_[2]);
  PmTestPressKey(Qt::Key_F2);
  HWND mle = WinWindowFromID(cnr_, CID_MLE);
  ASSERT_NE(mle, 0u);
  PmTestSpy spy({mle});
  bool menuShown = false;
  QTimer::singleShot(150, [&menuShown] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menuShown = true;
      popup->close();
    }
  });
  SWP at{};
  WinQueryWindowPos(mle, &at);
  PmTestClick(mle, at.cx / 2, at.cy / 2, 2);
  Wait(250);
  EXPECT_FALSE(menuShown);
  EXPECT_EQ(spy.Take({WM_CONTEXTMENU}).size(), 1u);
  PmTestTypeText("bob");
  PmTestPressKey(Qt::Key_Return);
  EXPECT_EQ(notes_.back().code, CN_ENDEDIT);
  EXPECT_EQ(notes_.back().text, "bob");
}

TEST_F(ContainerInput, AnOwnerThatReallocatesGetsTheTextInTheRecord) {
  reallocate_ = true;
  Click(recs_[0], cols_[1]);
  PmTestPressKey(Qt::Key_F2);
  PmTestTypeText("Savings bank");
  PmTestPressKey(Qt::Key_Return);
  EXPECT_STREQ(recs_[0]->core.pszIcon, "Savings bank");
}

TEST_F(ContainerInput, EscapeDropsTheEditAndReadOnlyColumnsDoNotOpen) {
  Click(recs_[0], cols_[3]);  // Password: CFA_FIREADONLY
  notes_.clear();
  PmTestPressKey(Qt::Key_F2);
  EXPECT_EQ(EditorText(), "-");
  Click(recs_[0], cols_[1]);
  PmTestPressKey(Qt::Key_F2);
  EXPECT_EQ(EditorText(), "Bank");
  PmTestTypeText("Lost");
  PmTestPressKey(Qt::Key_Escape);
  EXPECT_EQ(EditorText(), "-");
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
  EXPECT_STREQ(recs_[0]->core.pszIcon, "Bank");
}

TEST_F(ContainerInput, ASlowSecondClickOnTheSelectedRecordEdits) {
  Click(recs_[2], cols_[4]);
  Wait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(EditorText(), "-");
  Click(recs_[2], cols_[4]);
  Wait(QApplication::doubleClickInterval() + 150);
  EXPECT_EQ(EditorText(), "");  // the empty memo, open for editing
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
  EXPECT_EQ(notes_.back().field, cols_[4]);
}

TEST_F(ContainerInput, TheViewShowsWhatTheRecordHoldsNow) {
  recs_[0]->User = Text("changed later");
  Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
  // Every paint reads the model, and the model reads the record.
  QAbstractItemView* view = nullptr;
  for (auto* v : PmTestWidgetOf(cnr_)->findChildren<QAbstractItemView*>())
    if (v->isVisible()) view = v;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->index(0, 2).data().toString(), "changed later");
}

TEST_F(ContainerInput, BackgroundColourAndItsDefault) {
  QWidget* viewport = nullptr;
  for (auto* v : PmTestWidgetOf(cnr_)->findChildren<QAbstractItemView*>())
    if (v->isVisible()) viewport = v->viewport();
  ASSERT_NE(viewport, nullptr);
  const QColor normal = viewport->palette().color(viewport->backgroundRole());
  ULONG pink = 0xFFAAFF;
  WinSetPresParam(cnr_, PP_BACKGROUNDCOLOR, sizeof pink, &pink);
  PmTestPumpUntilIdle();
  EXPECT_EQ(viewport->palette().color(viewport->backgroundRole()), QColor(0xFF, 0xAA, 0xFF));
  EXPECT_EQ(viewport->grab().toImage().pixelColor(viewport->width() - 3, viewport->height() - 3),
            QColor(0xFF, 0xAA, 0xFF));
  ULONG back = 0xFFFFFFEF;
  WinSetPresParam(cnr_, PP_BACKGROUNDCOLOR, sizeof back, &back);
  PmTestPumpUntilIdle();
  EXPECT_EQ(viewport->palette().color(viewport->backgroundRole()), normal);
}

namespace {

std::vector<QScrollBar*> VerticalBars(HWND cnr) {
  std::vector<QScrollBar*> bars;
  for (auto* v : PmTestWidgetOf(cnr)->findChildren<QAbstractItemView*>())
    if (v->isVisible() && qobject_cast<QTreeView*>(v)) bars.push_back(v->verticalScrollBar());
  return bars;
}

}  // namespace

std::vector<QAbstractItemView*> DetailHalves(HWND cnr) {
  std::vector<QAbstractItemView*> halves;
  for (auto* v : PmTestWidgetOf(cnr)->findChildren<QAbstractItemView*>())
    if (v->isVisible() && qobject_cast<QTreeView*>(v)) halves.push_back(v);
  return halves;
}

// A half of the split view has a horizontal scroll bar only while it has more to show
// than its width; the rows of both halves stay level all the same.
TEST_F(ContainerInput, HorizontalScrollBarsShowOnlyWhenAHalfHasMoreThanItsWidth) {
  const std::string longMemo(120, 'm');
  struct Step {
    const char* what;
    const char* memo;  // the first record's memo
    LONG to;           // where the split bar is dragged, when not 0
    bool leftBar, rightBar;
  };
  const std::vector<Step> steps = {
      {"everything fits", "", 0, false, false},
      {"the left half dragged narrower than its columns", "", 40, true, false},
      {"and back", "", 182, false, false},
      {"a memo wider than the right half", longMemo.c_str(), 0, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    recs_[0]->Memo = Text(s.memo);
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_TEXTCHANGED));
    if (s.to) {
      CNRINFO info{};
      Send(CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
      PmTestDrag(cnr_, POINTL{info.xVertSplitbar + 2, 200}, POINTL{s.to, 200});
    }
    PmTestPumpUntilIdle();
    const auto halves = DetailHalves(cnr_);
    ASSERT_EQ(halves.size(), 2u);
    for (QAbstractItemView* half : halves)
      EXPECT_EQ(half->horizontalScrollBar()->isVisible(), half->x() == 0 ? s.leftBar : s.rightBar);
    // Both halves keep their rows level: their views end at the same height.
    EXPECT_EQ(halves[0]->viewport()->height(), halves[1]->viewport()->height());
  }
}

TEST_F(ContainerInput, TheSplitBarDragsAndBothHalvesScrollTogether) {
  CNRINFO info{};
  Send(CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
  EXPECT_EQ(info.xVertSplitbar, 180);
  PmTestDrag(cnr_, POINTL{182, 200}, POINTL{262, 200});
  Send(CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
  EXPECT_GT(info.xVertSplitbar, 240);
  EXPECT_LT(info.xVertSplitbar, 280);

  std::vector<const char*> many(300, "More");
  Fill(many);
  Click(recs_[0], cols_[2]);
  PmTestPressKey(Qt::Key_End);
  auto bars = VerticalBars(cnr_);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_GT(bars[1]->value(), 0);
  EXPECT_EQ(bars[0]->value(), bars[1]->value());
  PmTestPressKey(Qt::Key_Home);
  EXPECT_EQ(bars[0]->value(), 0);
  EXPECT_EQ(bars[1]->value(), 0);
}

TEST_F(ContainerInput, TheIconViewSelectsOpensAndEditsTheIconText) {
  SetView(CV_ICON | CA_DETAILSVIEWTITLES);
  Send(CM_ARRANGE, nullptr, nullptr);
  PmTestPumpUntilIdle();
  ASSERT_TRUE(PmTestClickRecord(cnr_, &recs_[2]->core, nullptr));
  EXPECT_EQ(Selected(), &recs_[2]->core);
  PmTestPressKey(Qt::Key_Right);
  EXPECT_EQ(Selected(), &recs_[3]->core);
  ASSERT_TRUE(PmTestDoubleClickRecord(cnr_, &recs_[1]->core, nullptr));
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
  notes_.clear();
  PmTestPressKey(Qt::Key_F2);
  EXPECT_EQ(EditorText(), "Mail");
  PmTestTypeText("Post");
  PmTestPressKey(Qt::Key_Return);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT, CN_REALLOCPSZ, CN_ENDEDIT}));
  EXPECT_EQ(notes_.back().field, nullptr);  // the icon text
  EXPECT_EQ(notes_.back().text, "Post");
}

SHORT ByDescription(PRECORDCORE a, PRECORDCORE b, PVOID) {
  return static_cast<SHORT>(std::strcmp(a->pszIcon, b->pszIcon));
}

BOOL NotShop(PRECORDCORE rec, PVOID) { return std::strcmp(rec->pszIcon, "Shop") != 0; }

TEST_F(ContainerInput, WhatAPersonSeesFollowsSortAndFilter) {
  Send(CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(ByDescription)), nullptr);
  Send(CM_FILTER, MPFROMP(reinterpret_cast<void*>(NotShop)), nullptr);
  // Top to bottom on the screen: Bank, Forum, Mail; Shop is not there to click.
  std::vector<std::pair<LONG, std::string>> seen;
  for (KeyRec* r : recs_) {
    POINTL at;
    if (PmTestRecordPoint(cnr_, &r->core, cols_[1], &at)) seen.push_back({-at.y, r->core.pszIcon});
  }
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second, "Bank");
  EXPECT_EQ(seen[1].second, "Forum");
  EXPECT_EQ(seen[2].second, "Mail");
  EXPECT_FALSE(PmTestClickRecord(cnr_, &recs_[2]->core, cols_[1]));
  Click(recs_[3], cols_[2]);  // Forum
  PmTestPressKey(Qt::Key_Down);
  EXPECT_EQ(Selected(), &recs_[1]->core);  // Mail, skipping nothing hidden in between
}

TEST_F(ContainerInput, AnEditThatChangesNothingTellsNothing) {
  Click(recs_[0], cols_[2]);
  notes_.clear();
  PmTestPressKey(Qt::Key_F2);
  EXPECT_EQ(EditorText(), "user0");
  PmTestPressKey(Qt::Key_Return);
  EXPECT_EQ(EditorText(), "-");
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
}

TEST_F(ContainerInput, ColumnsChangedInPlaceShowAtTheNextRedraw) {
  // The program's password modes: the column shows another field, then none.
  cols_[3]->offStruct = offsetof(KeyRec, Memo);
  recs_[0]->Memo = Text("--------");
  Send(CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
  QAbstractItemView* view = nullptr;
  for (auto* v : PmTestWidgetOf(cnr_)->findChildren<QAbstractItemView*>())
    if (auto* tree = qobject_cast<QTreeView*>(v); tree && tree->isVisible() && !tree->isColumnHidden(3))
      view = v;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->index(0, 3).data().toString(), "--------");
  POINTL at;
  EXPECT_TRUE(PmTestRecordPoint(cnr_, &recs_[0]->core, cols_[3], &at));
  cols_[3]->flData |= CFA_INVISIBLE;
  Send(CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
  EXPECT_FALSE(PmTestRecordPoint(cnr_, &recs_[0]->core, cols_[3], &at));
  cols_[3]->flData &= ~CFA_INVISIBLE;
  Send(CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
  EXPECT_TRUE(PmTestRecordPoint(cnr_, &recs_[0]->core, cols_[3], &at));
}

TEST_F(ContainerInput, TheWindowMayGoWhileARecordIsEdited) {
  Click(recs_[0], cols_[2]);
  PmTestPressKey(Qt::Key_F2);
  PmTestTypeText("half");
  ASSERT_EQ(EditorText(), "half");
  WinDestroyWindow(cnr_);
  PmTestPumpUntilIdle();
  EXPECT_FALSE(WinIsWindow(hab_, cnr_));
}

TEST_F(ContainerInput, TheEditorMayGoBeforeTheEditEnds) {
  Click(recs_[0], cols_[2]);
  PmTestPressKey(Qt::Key_F2);
  WinDestroyWindow(WinWindowFromID(cnr_, CID_MLE));
  PmTestPumpUntilIdle();
  Click(recs_[1], cols_[2]);  // ends the edit that has no editor any more
  EXPECT_EQ(Selected(), &recs_[1]->core);
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
}

namespace {
PFNWP g_containerProc = nullptr;
int g_swallowed = 0;
MRESULT EXPENTRY SwallowButton1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_BUTTON1DOWN) {
    ++g_swallowed;
    return MRFROMLONG(TRUE);
  }
  return g_containerProc(hwnd, msg, mp1, mp2);
}
}  // namespace

TEST_F(ContainerInput, ASubclassSeesTheMouseFirst) {
  g_swallowed = 0;
  g_containerProc = WinSubclassWindow(cnr_, SwallowButton1);
  Click(recs_[1], cols_[2]);
  EXPECT_EQ(g_swallowed, 1);
  EXPECT_EQ(Selected(), nullptr);  // the subclass kept the press from the container
  WinSubclassWindow(cnr_, g_containerProc);
  Click(recs_[1], cols_[2]);
  EXPECT_EQ(Selected(), &recs_[1]->core);
}

TEST_F(ContainerInput, TypedLettersGoToTheRecordWhoseTextBeginsWithThem) {
  Click(recs_[0], cols_[2]);  // Bank, Mail, Shop, Forum
  PmTestTypeText("s");
  EXPECT_EQ(Selected(), &recs_[2]->core);
  PmTestPumpFor(QApplication::keyboardInputInterval() + 100);
  PmTestTypeText("fo");
  EXPECT_EQ(Selected(), &recs_[3]->core);
  PmTestPumpFor(QApplication::keyboardInputInterval() + 100);
  PmTestTypeText("x");
  EXPECT_EQ(Selected(), &recs_[3]->core);  // nothing begins with it: the cursor stays
}

namespace {

// Where a person sees a record's cell: the half of the detail view and the cell's index.
struct SeenCell {
  QAbstractItemView* half = nullptr;
  QModelIndex index;
};
SeenCell CellOf(HWND cnr, const RECORDCORE* rec, PFIELDINFO field) {
  POINTL at{};
  if (!PmTestRecordPoint(cnr, rec, field, &at)) return {};
  QWidget* container = PmTestWidgetOf(cnr);
  const QPoint inContainer(at.x, container->height() - 1 - at.y);
  for (QAbstractItemView* v : DetailHalves(cnr))
    if (v->geometry().contains(v->parentWidget()->mapFrom(container, inContainer)))
      return {v, v->indexAt(v->viewport()->mapFrom(container, inContainer))};
  return {};
}

// The first and the last row of the ink in the last `width` pixels of a cell's text that
// have ink, as the cell shows now.
std::pair<int, int> LastInkRows(const SeenCell& seen, int width) {
  const QImage shot = seen.half->viewport()->grab().toImage();
  const QRect cell = seen.half->visualRect(seen.index) & shot.rect();
  const QRgb paper = shot.pixel(cell.left() + 1, cell.top() + 1);
  auto ink = [&](int x, int y) { return qGray(shot.pixel(x, y)) < qGray(paper) - 80; };
  int right = -1;
  for (int x = cell.left(); x < cell.right() - 1; ++x)
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
      if (ink(x, y)) right = x;
  int first = -1, last = -1;
  for (int x = std::max(cell.left(), right - width + 1); x <= right; ++x)
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
      if (ink(x, y)) {
        if (first < 0 || y < first) first = y;
        last = std::max(last, y);
      }
  return {first, last};
}

}  // namespace

// A text cut by its column, or where its half of the split view ends, ends with an
// ellipsis: its last ink is dots on the base line, not part of a letter.
TEST_F(ContainerInput, ATextCutByItsColumnOrItsViewEndsWithAnEllipsis) {
  recs_[2]->core.pszIcon = Text("Bookkeeping with a long name that goes on and on");
  recs_[3]->User = Text(std::string(30, 'W') + " and the rest of a long user name");
  Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_TEXTCHANGED));
  PmTestPumpUntilIdle();
  for (auto [rec, field] : {std::pair{recs_[2], cols_[1]}, std::pair{recs_[3], cols_[2]}}) {
    SCOPED_TRACE(rec->core.pszIcon);
    const SeenCell seen = CellOf(cnr_, &rec->core, field);
    ASSERT_NE(seen.half, nullptr);
    const auto [first, last] = LastInkRows(seen, 8);
    ASSERT_GE(first, 0);
    EXPECT_LE(last - first, 2);
  }
  // Scrolled a step with the arrow of its scroll bar, the text is cut anew at the edge.
  const SeenCell seen = CellOf(cnr_, &recs_[2]->core, cols_[1]);
  ASSERT_NE(seen.half, nullptr);
  QScrollBar* bar = seen.half->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const int before = bar->value();
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
  PmTestPumpUntilIdle();
  ASSERT_GT(bar->value(), before);
  const auto [first, last] = LastInkRows(seen, 8);
  ASSERT_GE(first, 0);
  EXPECT_LE(last - first, 2);
}

// A record the program changes (a long description from its dialog) and invalidates
// stays in sight in both halves, its rows level and clear of the column titles.
TEST_F(ContainerInput, AChangedRecordShowsInBothHalvesLevel) {
  Click(recs_[0], cols_[2]);
  recs_[0]->core.pszIcon = Text("Bank Grüße, Łódź, 東京 and the branch in the high street");
  recs_[0]->User = Text("someone@example.org");
  Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
  PmTestPumpUntilIdle();
  QWidget* container = PmTestWidgetOf(cnr_);
  const SeenCell left = CellOf(cnr_, &recs_[0]->core, cols_[1]);
  const SeenCell right = CellOf(cnr_, &recs_[0]->core, cols_[2]);
  ASSERT_NE(left.half, nullptr);
  ASSERT_NE(right.half, nullptr);
  ASSERT_NE(left.half, right.half);
  EXPECT_EQ(left.index.data().toString().toStdString(), recs_[0]->core.pszIcon);
  EXPECT_EQ(right.index.data().toString().toStdString(), "someone@example.org");
  EXPECT_TRUE(left.half->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(right.half->horizontalScrollBar()->isVisible());
  EXPECT_EQ(left.half->viewport()->height(), right.half->viewport()->height());
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    QRect seen[2];
    for (int side = 0; side < 2; ++side) {
      auto* half = static_cast<QTreeView*>((side ? right : left).half);
      const QRect rect = half->visualRect(half->model()->index(row, side ? 2 : 1));
      seen[side] = QRect(half->viewport()->mapTo(container, rect.topLeft()), rect.size());
      // Below the titles and inside the part of the half that shows rows.
      EXPECT_GE(seen[side].top(), half->header()->mapTo(container, QPoint(0, half->header()->height())).y());
      EXPECT_TRUE(half->viewport()->rect().contains(rect.topLeft() + QPoint(1, 1)));
    }
    EXPECT_EQ(seen[0].top(), seen[1].top());
    EXPECT_EQ(seen[0].height(), seen[1].height());
  }
  // The selected row is drawn highlighted on both sides, as a person sees it.
  const QImage shot = container->grab().toImage();
  const int y = left.half->viewport()->mapTo(container, left.half->visualRect(left.index).center()).y();
  const QColor highlight = left.half->palette().color(QPalette::Highlight);
  for (const SeenCell* seen : {&left, &right}) {
    const QPoint at = seen->half->viewport()->mapTo(container, seen->half->visualRect(seen->index).topLeft());
    EXPECT_EQ(shot.pixelColor(at.x() + 2, y), highlight);
  }
  PmTestGrabPng(top_, PmTestScreenshotPath("container_changed_record.png"));
}

namespace {

constexpr ULONG kRecordDialog = 1750;
constexpr ULONG kDescriptionField = 1751;

// The program's record dialog, as far as the container can tell: a field and OK.
void AddRecordDialog() {
  DLGTEMPLATE t;
  t.id = kRecordDialog;
  t.title = "Record";
  t.x = 20, t.y = 20, t.cx = 200, t.cy = 60;
  t.items = {
      {WC_ENTRYFIELD, "", kDescriptionField, WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 6, 36, 180,
       9},
      {WC_BUTTON, "OK", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 6, 6, 44, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 6, 44, 14},
  };
  PmAddDialogResource(0, t);
}

// Runs the dialog over owner, answered with typed text (nothing when empty: Cancel) after
// the time a slow click needs to turn into an edit; the text when OK was pressed.
std::string RunRecordDialog(HWND owner, const std::string& typed) {
  PmTestAnswerNextDialog(kRecordDialog, [typed](HWND dlg) {
    PmTestPumpFor(QApplication::doubleClickInterval() + 200);
    if (typed.empty()) return PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
    PmTestSetText(WinWindowFromID(dlg, kDescriptionField), typed);
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, WinDefDlgProc, 0, kRecordDialog, nullptr);
  if (!dlg) return "no dialog";
  std::string text;
  if (WinProcessDlg(dlg) == DID_OK) {
    text.assign(static_cast<size_t>(WinQueryDlgItemTextLength(dlg, kDescriptionField)) + 1, '\0');
    WinQueryDlgItemText(dlg, kDescriptionField, static_cast<LONG>(text.size()), text.data());
    text.resize(text.size() - 1);
  }
  WinDestroyWindow(dlg);
  return text;
}

}  // namespace

// A slow second click, then Enter at once: the program's dialog opens on CN_ENTER and
// changes the record; the edit the click asked for is off, in either view.
TEST_F(ContainerInput, EnterRightAfterASecondClickOpensTheDialogAndNoEditor) {
  AddRecordDialog();
  onEnter_ = [this](PRECORDCORE rec) {
    const std::string text = RunRecordDialog(top_, "Bank from the dialog");
    if (text.empty()) return;
    rec->pszIcon = Text(text);
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
  };
  for (const bool icons : {false, true}) {
    SCOPED_TRACE(icons ? "icon view" : "detail view");
    if (icons) SetView(CV_ICON | CA_DETAILSVIEWTITLES);
    KeyRec* rec = recs_[icons ? 1 : 0];
    PFIELDINFO field = icons ? nullptr : cols_[1];
    Click(rec, field);
    Wait(QApplication::doubleClickInterval() + 50);
    notes_.clear();
    Click(rec, field);
    PmTestPressKey(Qt::Key_Return);
    Wait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(EditorText(), "-");
    EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
    EXPECT_STREQ(rec->core.pszIcon, "Bank from the dialog");
    PmTestPressKey(Qt::Key_Escape);
    EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
  }
}

// Whatever comes between a slow second click and its edit calls the edit off.
TEST_F(ContainerInput, ASecondClickEditsOnlyWhenNothingCameBetween) {
  AddRecordDialog();
  struct Case {
    const char* what;
    std::function<void()> between;
    bool edits = false;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, true},
      {"a key", [] { PmTestPressKey(Qt::Key_Right); }},
      {"a double click", [this] { ASSERT_TRUE(PmTestDoubleClickRecord(cnr_, &recs_[0]->core, cols_[1])); }},
      {"a dialog of the program", [this] { RunRecordDialog(top_, ""); }},
      {"the window disabled",
       [this] {
         WinEnableWindow(top_, FALSE);
         Wait(QApplication::doubleClickInterval() + 200);
         WinEnableWindow(top_, TRUE);
       }},
      {"the record changed by the program",
       [this] {
         recs_[0]->core.pszIcon = Text("Bank, changed");
         PRECORDCORE core = &recs_[0]->core;
         Send(CM_INVALIDATERECORD, MPFROMP(&core), MPFROM2SHORT(1, CMA_TEXTCHANGED));
       }},
      {"the record removed",
       [this] {
         PRECORDCORE core = &recs_[0]->core;
         Send(CM_REMOVERECORD, MPFROMP(&core), MPFROM2SHORT(1, CMA_INVALIDATE));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!Query(nullptr, CMA_FIRST) || Query(nullptr, CMA_FIRST) != &recs_[0]->core) {
      RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_FIRST), nullptr, TRUE, CMA_TOP, 1};
      Send(CM_INSERTRECORD, MPFROMP(&recs_[0]->core), MPFROMP(&ri));
    }
    Click(recs_[1], cols_[1]);
    Click(recs_[0], cols_[1]);
    Wait(QApplication::doubleClickInterval() + 50);
    notes_.clear();
    Click(recs_[0], cols_[1]);
    c.between();
    Wait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(EditorText(), c.edits ? recs_[0]->core.pszIcon : "-");
    const auto codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CN_BEGINEDIT), c.edits ? 1 : 0);
    PmTestPressKey(Qt::Key_Escape);
  }
}

// An open editor over a record the program changes, or that loses the focus to another
// window, ends as Escape ends it: the record keeps what the program put there.
TEST_F(ContainerInput, AnEditEndsUnchangedWhenTheProgramChangesItsRecordOrAnotherWindowTakesOver) {
  AddRecordDialog();
  reallocate_ = true;
  struct Case {
    const char* what;
    std::function<void()> then;
    const char* kept;  // the description afterwards
  };
  const std::vector<Case> cases = {
      {"the record changed and invalidated",
       [this] {
         recs_[0]->core.pszIcon = Text("Bank, from the program");
         PRECORDCORE core = &recs_[0]->core;
         Send(CM_INVALIDATERECORD, MPFROMP(&core), MPFROM2SHORT(1, CMA_TEXTCHANGED));
       },
       "Bank, from the program"},
      {"all records invalidated",
       [this] {
         recs_[0]->core.pszIcon = Text("Bank, all anew");
         Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
       },
       "Bank, all anew"},
      {"another record selected by the program",
       [this] {
         Send(CM_SETRECORDEMPHASIS, MPFROMP(&recs_[1]->core),
              MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
       },
       "Bank"},
      {"a dialog of the program", [this] { RunRecordDialog(top_, ""); }, "Bank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recs_[0]->core.pszIcon = Text("Bank");
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
    Click(recs_[0], cols_[1]);
    notes_.clear();
    PmTestPressKey(Qt::Key_F2);
    ASSERT_EQ(EditorText(), "Bank");
    PmTestTypeText("Typed over");
    c.then();
    PmTestPumpUntilIdle();
    EXPECT_EQ(EditorText(), "-");
    EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
    EXPECT_STREQ(recs_[0]->core.pszIcon, c.kept);
  }
}

// Another program taking the focus for a while (to look up a password, say) leaves the
// edit open with what was typed; back in the window, Enter keeps it.
TEST_F(ContainerInput, AnEditWaitsWhileAnotherProgramIsActive) {
  Click(recs_[1], cols_[2]);
  notes_.clear();
  PmTestPressKey(Qt::Key_F2);
  ASSERT_EQ(EditorText(), "user1");
  PmTestTypeText("alice");
  QWidget* window = QApplication::activeWindow();
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(nullptr);
  PmTestPumpUntilIdle();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(EditorText(), "alice");
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
  QApplication::setActiveWindow(window);
  PmTestPumpUntilIdle();
  EXPECT_EQ(EditorText(), "alice");
  PmTestPressKey(Qt::Key_Return);
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT, CN_REALLOCPSZ, CN_ENDEDIT}));
  EXPECT_EQ(notes_.back().text, "alice");
}

// Made small, the right half needing a horizontal scroll bar, the halves still show the
// same records side by side, and a half that can scroll up and down shows its bar.
TEST_F(ContainerInput, ASmallContainerKeepsBothHalvesOnTheSameRows) {
  recs_[3]->Memo = Text(std::string(80, 'm'));
  Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_TEXTCHANGED));
  Click(recs_[1], cols_[2]);
  for (const LONG height : {110L, 80L, 60L}) {
    SCOPED_TRACE(height);
    WinSetWindowPos(cnr_, 0, 0, 0, 600, height, SWP_SIZE);
    PmTestPumpUntilIdle();
    PmTestPressKey(Qt::Key_Down);
    PmTestPressKey(Qt::Key_Down);
    PmTestPumpUntilIdle();
    const auto halves = DetailHalves(cnr_);
    ASSERT_EQ(halves.size(), 2u);
    QWidget* container = PmTestWidgetOf(cnr_);
    auto* left = halves[0]->x() == 0 ? halves[0] : halves[1];
    auto* right = left == halves[0] ? halves[1] : halves[0];
    EXPECT_TRUE(right->horizontalScrollBar()->isVisible());
    EXPECT_EQ(left->viewport()->height(), right->viewport()->height());
    EXPECT_EQ(left->verticalScrollBar()->value(), right->verticalScrollBar()->value());
    if (right->verticalScrollBar()->maximum() > 0) {
      EXPECT_TRUE(right->verticalScrollBar()->isVisible());
    }
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      const int l =
          left->viewport()->mapTo(container, left->visualRect(left->model()->index(row, 1)).topLeft()).y();
      const int r =
          right->viewport()->mapTo(container, right->visualRect(right->model()->index(row, 2)).topLeft()).y();
      EXPECT_EQ(l, r);
    }
    // The cursored record is in sight in both halves.
    const QRect seen = right->visualRect(right->model()->index(3, 2));
    EXPECT_TRUE(right->viewport()->rect().intersects(seen));
    PmTestGrabPng(top_, PmTestScreenshotPath("container_small_" + std::to_string(height) + ".png"));
  }
}
