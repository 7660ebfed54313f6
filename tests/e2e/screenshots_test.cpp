// The main window as a person sees it: a realistic key ring, the toolbar docked at the top
// with its bubble help, and each menu opened.
#include "e2e_fixture.h"

namespace tn::e2e {
namespace {

class Screenshots : public ProgramRun {};

TEST_F(Screenshots, MainWindowItsBubbleHelpAndEveryMenu) {
  WriteFile(Path("family.xml"), FamilyKeyRing("/usr/bin/xdg-open"));
  int rc = Run({"family.xml"}, [&] {
    Select(0, "Post office");
    Screenshot("main_window");

    HWND button = FindWindowById(Frame(), 259);
    PmTestMouseMove(button, 4, 4);
    PmTestPumpUntilIdle();
    HWND bubble = WinWindowFromID(HWND_DESKTOP, TBID_HINT);
    ASSERT_NE(bubble, 0u);
    char hint[64] = "";
    WinQueryWindowText(WinWindowFromID(bubble, FID_CLIENT), sizeof hint, hint);
    EXPECT_STREQ(hint, " Save file with new name ");
    Screenshot("main_window_bubble_help");
    PmTestPumpFor(1700);

    // Each menu of the menu bar, opened by its mnemonic.
    const struct {
      int key;
      int subKey;
      const char* name;
    } menus[] = {
        {Qt::Key_F, 0, "menu_file"},
        {Qt::Key_P, 0, "menu_page"},
        {Qt::Key_P, Qt::Key_S, "menu_page_sort"},
        {Qt::Key_R, 0, "menu_record"},
        {Qt::Key_R, Qt::Key_C, "menu_record_copy_to"},
        {Qt::Key_V, 0, "menu_view"},
    };
    for (const auto& m : menus) {
      SCOPED_TRACE(m.name);
      PmTestPressKey(m.key, Qt::AltModifier);
      if (m.subKey) PmTestPressKey(m.subKey);
      PmTestPumpUntilIdle();
      EXPECT_NE(QApplication::activePopupWidget(), nullptr);
      Screenshot(m.name);
      while (QApplication::activePopupWidget()) {
        PmTestPressKey(Qt::Key_Escape);
        PmTestPumpUntilIdle();
      }
    }

    // The records' pop-up menu.
    ASSERT_TRUE(PmTestClickRecord(Page(0)->CnrWindow, Record(Page(0), "Post office")->Core(), nullptr, 2));
    ASSERT_NE(PmTestShownPopupMenu(), 0u);
    Screenshot("popup_menu");
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tn::e2e
