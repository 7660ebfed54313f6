// The keys of the desktop's conventions, and opening a record's URL.
#include <Qt>

#include <QElapsedTimer>

#include "document/record_fields.h"
#include "e2e_fixture.h"
#include "resources/command_ids.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

// Presses keys and menu items in the running program and checks the clipboard, the pages, the
// opened URLs and the saved file. URLs given to the desktop are recorded in a list, which the URL
// tests clear before they start and read back afterwards. A page's own program runs as a separate
// process instead, and is known by the file it writes. Keys act on the selected record or the page
// on top, so a test selects a record before it presses them.
class KeyboardJourney : public ProgramRun {
 protected:
  static void Keys(int key, int modifiers = 0) { PmTestPressKey(key, modifiers); }
  static std::size_t CurrentPosition() {
    return static_cast<std::size_t>(PageManager->PagePosition(PageManager->CurrentPage()));
  }
  // Finds the column by the offset of its field in the record, not by its place in the view, and
  // gives null if no column has that offset.
  static PFIELDINFO UrlColumn(const ContainerClass* page) {
    auto* f = static_cast<PFIELDINFO>(
        WinSendMsg(page->CnrWindow, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
    while (f && f->offStruct != KeyRecordColumnOffsets[FieldURL]) f = f->pNextFieldInfo;
    return f;
  }
};

TEST_F(KeyboardJourney, TheMenusShowTheKeysAndTheKeysDoWhatTheItemsDo) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const int rc = Run({"family.xml"}, [&] {
    HWND menu = WinWindowFromID(Frame(), FID_MENU);
    const Strings record = PmTestMenuTexts(FindSubmenu(menu, 290));
    // The ampersand marks the letter that picks the item in the open menu, and the key shown on
    // the right follows the tab.
    EXPECT_EQ(record.front(), "&New\tCtrl+N");
    EXPECT_NE(std::find(record.begin(), record.end(), "Copy &Password\tCtrl+C"), record.end());

    Select(1, "Savings bank");
    Keys(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(PmTestClipboardText(), "Sp4rschwein");
    Keys(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(PmTestClipboardText(), "4711-0815");

    // The pages turn, and stop at either end.
    Keys(Qt::Key_PageDown, Qt::ControlModifier);
    // Of the pages 0, 1 and 2 the bank's is 1: the first PageDown goes to 2 and the second stays
    // there. Three PageUps then give 1, 0 and 0 again.
    EXPECT_EQ(CurrentPosition(), 2u);
    Keys(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(CurrentPosition(), 2u);
    Keys(Qt::Key_PageUp, Qt::ControlModifier);
    Keys(Qt::Key_PageUp, Qt::ControlModifier);
    Keys(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(CurrentPosition(), 0u);

    // Ctrl+N adds a record to the page on top, Ctrl+Shift+N a page.
    const std::size_t records = Page(0)->Records().size();
    // Ctrl+N opens the record dialog, so its answer must be queued before the key is pressed.
    AcceptNextRecordDialog();
    Keys(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Page(0)->Records().size(), records + 1);
    Keys(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The three pages have become four, and the new one at position 3 is also the one on top.
    EXPECT_EQ(PageManager->Pages.size(), 4u);
    EXPECT_EQ(CurrentPosition(), 3u);

    // The Record menu opened from the keyboard, its keys on the right.
    Keys(Qt::Key_R, Qt::AltModifier);
    Screenshot("keyboard_record_menu");
    // The first Escape closes the dropped menu, the second leaves the menu bar.
    Keys(Qt::Key_Escape);
    Keys(Qt::Key_Escape);
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(KeyboardJourney, OpenUrlGivesOnlyWebAndMailAddressesToTheDesktop) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  PmTestClearOpenedUrls();
  const int rc = Run({"family.xml"}, [&] {
    Select(1, "Savings bank");
    Keys(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(PmTestOpenedUrls(), Strings{"https://bank.example.com"});

    // "----" is no URL: refused with a message.
    Select(1, "Credit card");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), ids::OpenUrl));
    PmTestPumpUntilIdle();
    // Still only the URL of the savings bank: the refused one never reached the desktop.
    EXPECT_EQ(PmTestOpenedUrls().size(), 1u);
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_NE(PmTestMessageBoxes()[0].text.find("only http, https and mailto"), std::string::npos);

    // A double click on the URL opens it; one on the description still configures the record.
    ASSERT_TRUE(PmTestClickNotebookTab(PageManager->Notebook, Page(2)->PageId));
    KeyRecord* shop = Record(Page(2), "Book shop");
    ASSERT_TRUE(PmTestDoubleClickRecord(Page(2)->CnrWindow, shop->Core(), UrlColumn(Page(2))));
    PmTestPumpUntilIdle();
    EXPECT_EQ(PmTestOpenedUrls(), (Strings{"https://bank.example.com", "https://books.example.net"}));
    // A double click on the URL column must not bring up the record dialog as well.
    EXPECT_TRUE(PmTestDialogsShown().empty());
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(KeyboardJourney, OpenUrlStartsThePagesOwnProgramWhenItHasOne) {
  const fs::path script = dir_ / "open-url";
  // The script writes to ran.tmp and then renames it, so ran.txt appears with its whole content.
  // Written directly, the file would exist before its text did, and the loop below could end too
  // early.
  WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" > ran.tmp && mv ran.tmp ran.txt\n");
  fs::permissions(script, fs::perms::owner_all);
  // The path given here becomes the program the pages open their URLs with.
  WriteFile(Path("family.xml"), FamilyKeyRing(script.string()));
  PmTestClearOpenedUrls();
  const int rc = Run({"family.xml"}, [&] {
    Select(0, "Work mail");
    Keys(Qt::Key_U, Qt::ControlModifier);
    // The script runs beside the test, so its file is waited for, at most five seconds, while
    // messages go on being handled.
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(dir_ / "ran.txt") && clock.elapsed() < 5000) PmTestPumpFor(50);
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileText(dir_ / "ran.txt"), "https://webmail.work.example\n");
  // The page's program takes the desktop's place; the URL does not go to both.
  EXPECT_TRUE(PmTestOpenedUrls().empty());
}

}  // namespace
}  // namespace tn::e2e

namespace tn::e2e {
namespace {

TEST_F(KeyboardJourney, DeleteAsksNothingASaveLeavesTheRecordOutAndCtrlZBringsItBack) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const int rc = Run({"family.xml"}, [&] {
    Select(0, "Post office");
    PmTestPressKey(Qt::Key_Delete);
    EXPECT_EQ(Descriptions(Page(0)), Strings{"Work mail"});
    EXPECT_TRUE(PmTestMessageBoxes().empty());
    EXPECT_TRUE(PmTestDialogsShown().empty());
    // The save writes the key ring without the record but does not end the chance to undo: Ctrl+Z
    // still brings it back further down.
    PmTestPressKey(Qt::Key_S, Qt::ControlModifier);
    const std::string saved = FileText(Path("family.xml"));
    EXPECT_EQ(saved.find("Post office"), std::string::npos);
    EXPECT_EQ(saved.find("Wint3r-Lake"), std::string::npos);

    // The whole page goes the same way, and comes back first.
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 282));
    EXPECT_EQ(PageNames(), (Strings{"Bank", "Shopping"}));
    PmTestPressKey(Qt::Key_Z, Qt::ControlModifier);
    // Undo goes backwards through the deletions: the page went last and returns first, still
    // without Post office, which takes the second Ctrl+Z.
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    PmTestPressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Descriptions(Page(0)), (Strings{"Post office", "Work mail"}));
    // Both deletions are undone, so nothing is left for the menu item to act on.
    EXPECT_FALSE(MenuItemEnabled(ids::EditMenu, ids::UndoDelete));
    Screenshot("keyboard_undo_delete");
    PmTestPressKey(Qt::Key_Q, Qt::ControlModifier);  // saves and ends
  });
  EXPECT_EQ(rc, 0);
  // The password was missing from the file after the save above; it is back because leaving the
  // program wrote the restored record.
  EXPECT_NE(FileText(Path("family.xml")).find("Wint3r-Lake"), std::string::npos);
}

}  // namespace
}  // namespace tn::e2e
