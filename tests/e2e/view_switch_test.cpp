// "View" / "Icon" and back to "Detail": the records come back in the rows they had, with
// their small icons, and stay so when the page is redrawn.
#include "e2e_fixture.h"

namespace tn::e2e {
namespace {

class ViewSwitch : public ProgramRun {
 protected:
  // The distance between the first two records' rows on the first page.
  static LONG Pitch() {
    POINTL first{}, second{};
    EXPECT_TRUE(PmTestRecordPoint(Page(0)->CnrWindow, Record(Page(0), "Post office")->Core(), nullptr, &first));
    EXPECT_TRUE(PmTestRecordPoint(Page(0)->CnrWindow, Record(Page(0), "Work mail")->Core(), nullptr, &second));
    return first.y - second.y;
  }
};

TEST_F(ViewSwitch, DetailAfterIconShowsTheRowsOfTheStartAndARedrawKeepsThem) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [] {
    const LONG start = Pitch();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 271));  // "~View" / "~Icon"
    PmTestPumpUntilIdle();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 272));  // "~View" / "~Detail"
    PmTestPumpUntilIdle();
    EXPECT_EQ(Pitch(), start);
    Screenshot("view_detail_after_icon");
    // Every record redrawn: the passwords masked.
    Press(265);
    PmTestPumpUntilIdle();
    EXPECT_EQ(Pitch(), start);
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tn::e2e
