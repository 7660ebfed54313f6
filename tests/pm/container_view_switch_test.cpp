// The detail view after the icon view: its rows are laid out at once for the icons they
// show, and a refresh leaves them as they are.
#include "container_fixture.h"

namespace {

class ContainerViewSwitch : public ContainerTest {
 protected:
  // The distance between two rows of the detail view.
  LONG Pitch() {
    POINTL first{}, second{};
    EXPECT_TRUE(PmTestRecordPoint(cnr_, &recs_[0]->core, cols_[1], &first));
    EXPECT_TRUE(PmTestRecordPoint(cnr_, &recs_[1]->core, cols_[1], &second));
    return first.y - second.y;
  }
  std::vector<PFIELDINFO> cols_;
  std::vector<KeyRec*> recs_;
};

}  // namespace

TEST_F(ContainerViewSwitch, DetailRowsFitTheirIconsAfterTheIconViewAndARefreshKeepsThem) {
  cols_ = Columns();
  SetView(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
  recs_ = Fill({"Online banking", "Mail account", "Forum"});
  Show();
  const LONG mini = Pitch();
  ASSERT_GE(mini, 16 + 4);
  struct Case {
    const char* name;
    ULONG view;
  };
  // Normal icons, then mini icons again.
  for (const Case& c : {Case{"detail", CV_DETAIL}, Case{"mini_detail", CV_DETAIL | CV_MINI}}) {
    SCOPED_TRACE(c.name);
    SetView(CV_ICON | CA_DETAILSVIEWTITLES);
    Send(CM_ARRANGE, nullptr, nullptr);
    PmTestPumpUntilIdle();
    SetView(c.view | CA_DETAILSVIEWTITLES);
    PmTestPumpUntilIdle();
    const LONG shown = Pitch();
    if (c.view & CV_MINI)
      EXPECT_EQ(shown, mini);
    else
      EXPECT_GE(shown, 32 + 4);
    EXPECT_TRUE(PmTestGrabPng(top_, PmTestScreenshotPath(std::string("container_after_icons_") + c.name + ".png")));
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_TEXTCHANGED));
    PmTestPumpUntilIdle();
    EXPECT_EQ(Pitch(), shown);
  }
}
