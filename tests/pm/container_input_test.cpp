// The container under a person's hands: real mouse and key events on its views.
#include "container_fixture.h"

#include <QTest>

namespace {

class ContainerInput : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    cols_ = Columns();
    SetView(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
    recs_ = Fill({"Bank", "Mail", "Shop", "Forum"});
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }

  // A person's click on a record's cell.
  void Click(KeyRec* rec, PFIELDINFO field, Qt::MouseButton button = Qt::LeftButton) {
    QRect cell;
    QWidget* w = cnr_->CellWidget(&rec->core, field, &cell);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, button, Qt::NoModifier, cell.center());
  }
  void DoubleClick(KeyRec* rec, PFIELDINFO field) {
    QRect cell;
    QWidget* w = cnr_->CellWidget(&rec->core, field, &cell);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, cell.center());
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), mods);
  }

  std::vector<PFIELDINFO> cols_;
  std::vector<KeyRec*> recs_;
};

}  // namespace

TEST_F(ContainerInput, AClickSelectsTheRecordAndTellsTheOwner) {
  Click(recs_[1], cols_[2]);
  EXPECT_EQ(Selected(), &recs_[1]->core);
  Click(recs_[2], cols_[1]);  // either half of the split view
  EXPECT_EQ(Selected(), &recs_[2]->core);
  EXPECT_FALSE(recs_[1]->core.flRecordAttr & CRA_SELECTED);
  ASSERT_FALSE(notes_.empty());
  EXPECT_EQ(notes_.back().code, CN_EMPHASIS);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ContainerInput, DoubleClickAndEnterNotifyEnter) {
  DoubleClick(recs_[0], cols_[2]);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
  notes_.clear();
  Click(recs_[3], cols_[1]);
  Key(Qt::Key_Return);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_ENTER}));
  EXPECT_EQ(notes_.back().rec, &recs_[3]->core);
  EXPECT_EQ(notes_.back().key, static_cast<ULONG>(TRUE));
}

TEST_F(ContainerInput, RightClickAsksForTheMenuOfTheRecordUnderThePointer) {
  Click(recs_[0], cols_[2]);
  notes_.clear();
  Click(recs_[2], cols_[2], Qt::RightButton);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_CONTEXTMENU}));
  EXPECT_EQ(notes_.back().rec, &recs_[2]->core);
  EXPECT_EQ(Selected(), &recs_[2]->core);  // the menu's commands act on it

  // Empty space, below the last record: no record.
  notes_.clear();
  QRect cell;
  QWidget* w = cnr_->CellWidget(&recs_[3]->core, cols_[2], &cell);
  QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(cell.center().x(), w->height() - 5));
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_CONTEXTMENU}));
  EXPECT_EQ(notes_.back().rec, nullptr);

  notes_.clear();
  Key(Qt::Key_Menu);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_CONTEXTMENU}));
  EXPECT_EQ(notes_.back().rec, &recs_[2]->core);
}

TEST_F(ContainerInput, CursorKeysMoveTheOneSelection) {
  Click(recs_[0], cols_[2]);
  struct Step { int key; int expect; } steps[] = {
      {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 3},
      {Qt::Key_Down, 3}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 0}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Selected(), &recs_[static_cast<size_t>(s.expect)]->core) << "key " << s.key;
    EXPECT_EQ(Send(CM_QUERYRECORDEMPHASIS, MPFROMP(Selected()), MPFROMSHORT(CRA_SELECTED)), nullptr);
  }
}

TEST_F(ContainerInput, F2EditsTheCellAndTheTextArrivesWithEndEdit) {
  Click(recs_[1], cols_[2]);
  notes_.clear();
  Key(Qt::Key_F2);
  ASSERT_NE(cnr_->Editor(), nullptr);
  EXPECT_EQ(cnr_->Editor()->toPlainText(), "user1");
  QTest::keyClicks(cnr_->Editor(), "alice");
  Key(Qt::Key_Return);
  QTest::qWait(20);
  ASSERT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT, CN_REALLOCPSZ, CN_ENDEDIT}));
  EXPECT_EQ(notes_.back().rec, &recs_[1]->core);
  EXPECT_EQ(notes_.back().field, cols_[2]);
  EXPECT_EQ(notes_.back().text, "alice");
  EXPECT_EQ(cnr_->Editor(), nullptr);
  EXPECT_STREQ(recs_[1]->User, "user1");  // the owner said no to CN_REALLOCPSZ
}

TEST_F(ContainerInput, EscapeDropsTheEditAndReadOnlyColumnsDoNotOpen) {
  Click(recs_[0], cols_[3]);  // Password: CFA_FIREADONLY
  notes_.clear();
  Key(Qt::Key_F2);
  EXPECT_EQ(cnr_->Editor(), nullptr);
  Click(recs_[0], cols_[1]);
  Key(Qt::Key_F2);
  ASSERT_NE(cnr_->Editor(), nullptr);
  EXPECT_EQ(cnr_->Editor()->toPlainText(), "Bank");
  Key(Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_EQ(cnr_->Editor(), nullptr);
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
}

TEST_F(ContainerInput, ASlowSecondClickOnTheSelectedRecordEdits) {
  Click(recs_[2], cols_[4]);
  EXPECT_EQ(cnr_->Editor(), nullptr);
  QTest::qWait(QApplication::doubleClickInterval() + 20);
  Click(recs_[2], cols_[4]);
  QTest::qWait(QApplication::doubleClickInterval() + 150);
  ASSERT_NE(cnr_->Editor(), nullptr);
  EXPECT_EQ(Codes(), (std::vector<USHORT>{CN_BEGINEDIT}));
  EXPECT_EQ(notes_.back().field, cols_[4]);
}

TEST_F(ContainerInput, TheViewShowsWhatTheRecordHoldsNow) {
  QRect cell;
  cnr_->CellWidget(&recs_[0]->core, cols_[2], &cell);
  recs_[0]->User = Text("changed later");
  Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
  // The model is what every paint reads.
  QAbstractItemModel* model = nullptr;
  for (auto* view : cnr_->Widget()->findChildren<QAbstractItemView*>()) model = view->model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->index(0, 2).data().toString(), "changed later");
}
