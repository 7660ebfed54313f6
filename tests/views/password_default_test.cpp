// A page of a new run masks its passwords unless the settings chose otherwise; the eye
// still cycles from there.
#include "views_fixture.h"

namespace {

TEST_F(ViewsTest, APageOfANewRunMasksItsPasswordsAndTheEyeCyclesOn) {
  const std::string path =
      WriteFile("pw.xml", KeyRingText({PageText("P", "", {R"(description="Bank" password="s3cret")"})}));
  for (const std::uint8_t mode : {tn::PasswordShown, tn::PasswordMasked}) {
    SCOPED_TRACE(int(mode));
    tn::SetNewPagePasswordMode(mode);
    pm_->CloseAllPages();
    ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
    PmTestPumpUntilIdle();
    EXPECT_EQ(Shown(*pm_->Pages.back(), 0, 3), mode == tn::PasswordMasked ? "--------" : "s3cret");
  }
  tn::ContainerClass& p = *pm_->Pages.back();
  p.CyclePasswordMode();
  EXPECT_EQ(Shown(p, 0, 3), "<hidden>");
  p.CyclePasswordMode();
  EXPECT_EQ(Shown(p, 0, 3), "s3cret");
}

}  // namespace
