// Pictures of the three views with a few records, written into the build tree for a
// person to look at.
#include "container_fixture.h"

#include <QImage>

namespace {

// Each test makes one call to Shoot, which fills the container, puts it in the wanted state, saves
// the picture and checks it. The columns and records are kept in members so that clicks can name a
// cell by record and column.
class ContainerPicture : public ContainerTest {
 protected:
  void Shoot(ULONG view, const char* name, bool editing = false) {
    cols_ = Columns();
    SetView(view);
    recs_ = Fill({"Online banking", "Mail account", "Book shop with a long name", "Forum", "Router"});
    recs_[0]->Memo = Text("PIN letter in the drawer");
    // Fill has already inserted the record when its Memo is set, so the container has to be told
    // to read the text again. A null array with a count of 0 stands for all records.
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_TEXTCHANGED));
    Send(CM_SETRECORDEMPHASIS, MPFROMP(&recs_[1]->core), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    if (view & CV_ICON) Send(CM_ARRANGE, nullptr, nullptr);
    Show();
    if (view & CV_MINI) {
      ASSERT_TRUE(PmTestClickRecord(cnr_, &recs_[1]->core, cols_[2]));  // with the focus
    }
    if (editing) {
      ASSERT_TRUE(PmTestClickRecord(cnr_, &recs_[2]->core, cols_[4]));
      // F2 opens the editor on the cell just clicked. No key ends the edit, so the picture is
      // taken with the typed text still in the editor.
      PmTestPressKey(Qt::Key_F2);
      PmTestTypeText("Loyalty card 4711");
    }
    const std::string path = PmTestScreenshotPath(std::string("container_") + name + ".png");
    ASSERT_TRUE(PmTestGrabPng(top_, path));
    // Something was drawn: the picture is not all one colour.
    QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    // One pixel near the lower right corner serves as the background colour. Every third pixel in
    // both directions is compared with it, and the first that differs ends the search.
    const QRgb corner = shot.pixel(shot.width() - 4, shot.height() - 30);
    bool drawn = false;
    for (int y = 0; y < shot.height() && !drawn; y += 3)
      for (int x = 0; x < shot.width() && !drawn; x += 3) drawn = shot.pixel(x, y) != corner;
    EXPECT_TRUE(drawn);
  }
  std::vector<PFIELDINFO> cols_;
  std::vector<KeyRec*> recs_;
};

}  // namespace

TEST_F(ContainerPicture, SplitDetailView) { Shoot(CV_DETAIL | CA_DETAILSVIEWTITLES, "split_detail"); }
TEST_F(ContainerPicture, MiniIconDetailView) {
  Shoot(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES, "mini_detail");
}
TEST_F(ContainerPicture, IconView) { Shoot(CV_ICON | CA_DETAILSVIEWTITLES, "icon"); }
TEST_F(ContainerPicture, EditingInPlace) {
  Shoot(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES, "editing", true);
}
