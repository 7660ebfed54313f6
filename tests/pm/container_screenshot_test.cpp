// Pictures of the three views with a few records, written into the build tree for a
// person to look at.
#include "container_fixture.h"

#include <QDir>
#include <QTest>

namespace {

class ContainerPicture : public ContainerTest {
 protected:
  void Shoot(ULONG view, const char* name) {
    cols_ = Columns();
    SetView(view);
    recs_ = Fill({"Online banking", "Mail account", "Book shop with a long name", "Forum", "Router"});
    recs_[0]->Memo = Text("PIN letter in the drawer");
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_TEXTCHANGED));
    Send(CM_SETRECORDEMPHASIS, MPFROMP(&recs_[1]->core), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    QTest::qWait(30);
    const QImage shot = host_->grab().toImage();
    const char* dir = std::getenv("TN_BINARY_DIR");
    const QString path = QDir(dir ? dir : ".").filePath(QString("container_%1.png").arg(name));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // Something was drawn: the records' background is not all one colour.
    const QRgb corner = shot.pixel(shot.width() - 4, shot.height() / 2);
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
TEST_F(ContainerPicture, MiniIconDetailView) { Shoot(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES, "mini_detail"); }
TEST_F(ContainerPicture, IconView) { Shoot(CV_ICON | CA_DETAILSVIEWTITLES, "icon"); }
