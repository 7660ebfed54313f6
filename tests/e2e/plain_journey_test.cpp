// A plain key ring named on the command line, worked through every page command: a page
// added and configured, records copied and moved through the menu bar and the pop-up
// menu, sorted, filtered, passwords masked and hidden, the icon view; closing the window
// saves it all and keeps the earlier file as the first backup.
#include "resources/command_ids.h"
#include "e2e_fixture.h"
#include "views/page_menu_ids.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

ULONG ViewOf(HWND cnr) {
  CNRINFO info{};
  WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
  return info.flWindowAttr;
}

class PlainJourney : public ProgramRun {};

TEST_F(PlainJourney, PagesAndRecordsAreReworkedAndSavedWithABackup) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  int rc = Run({"family.xml"}, [&] {
    EXPECT_TRUE(PmTestDialogsShown().empty());
    EXPECT_EQ(Title(), "TresnikMini-----family.xml");
    EXPECT_FALSE(PmTestChooseMenuItem(Frame(), 266));  // greyed in a plain run
    EXPECT_FALSE(PmTestChooseMenuItem(Frame(), 267));
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));

    // "~Page" / "~New" by its mnemonics, then the toolbar's "Page configuration".
    PmTestPressKey(Qt::Key_P, Qt::AltModifier);
    PmTestPressKey(Qt::Key_N);
    PmTestPumpUntilIdle();
    ASSERT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping", "Blank"}));
    EXPECT_EQ(PageManager->CurrentPage(), Page(3));
    PmTestAnswerNextDialog(PageDialogId, [](HWND dlg) {
      PmTestSetText(WinWindowFromID(dlg, PageNameField), "Travel");
      PmTestSetText(WinWindowFromID(dlg, PageInfoField), "Trips and tickets");
      HWND columns = WinWindowFromID(dlg, ColumnList);
      PmTestPickListItem(columns, 2);  // URL, the third of the columns after the description
      PmTestPressButton(WinWindowFromID(dlg, ColumnUpButton));
      PmTestPressButton(WinWindowFromID(dlg, ColumnDisplayButton));  // and hidden
      EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("e2e/dialog_page_configured.png")));
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    Press(261);
    EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping", "Travel"}));
    EXPECT_EQ(Page(3)->PageInfo, "Trips and tickets");
    EXPECT_EQ(Page(3)->Columns[3], (ColumnSlot{FieldURL, 0}));
    EXPECT_EQ(Page(3)->Columns[4], (ColumnSlot{FieldPassword, 1}));
    HWND menu = WinWindowFromID(Frame(), FID_MENU);
    EXPECT_EQ(PmTestMenuTexts(FindSubmenu(menu, 293)), (Strings{"Mail", "Bank", "Shopping", "Travel"}));

    // Copy through the menu bar, move through the pop-up menu.
    Select(0, "Post office");
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), PageItemId(PageItemKind::MainCopy, 3)));
    Select(1, "Credit card");
    ASSERT_TRUE(PmTestClickRecord(Page(1)->CnrWindow, Record(Page(1), "Credit card")->Core(), nullptr, 2));
    HWND popup = PmTestShownPopupMenu();
    ASSERT_NE(popup, 0u);
    ASSERT_TRUE(PmTestChooseMenuItem(popup, PageItemId(PageItemKind::PopupMove, 3)));
    PmTestPumpUntilIdle();
    EXPECT_EQ(Descriptions(Page(0)), (Strings{"Post office", "Work mail"}));
    EXPECT_EQ(Descriptions(Page(1)), Strings{"Savings bank"});
    EXPECT_EQ(Descriptions(Page(3)), (Strings{"Post office", "Credit card"}));

    // Sorted by description from the menu bar.
    ASSERT_TRUE(PmTestClickNotebookTab(PageManager->Notebook, Page(3)->PageId));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 431));
    EXPECT_EQ(Descriptions(Page(3)), (Strings{"Credit card", "Post office"}));

    // The expired filter shows only the work mail, whose password has expired.
    ASSERT_TRUE(PmTestClickNotebookTab(PageManager->Notebook, Page(0)->PageId));
    Press(262);
    POINTL where;
    EXPECT_TRUE(PmTestRecordPoint(Page(0)->CnrWindow, Record(Page(0), "Work mail")->Core(), nullptr, &where));
    EXPECT_FALSE(
        PmTestRecordPoint(Page(0)->CnrWindow, Record(Page(0), "Post office")->Core(), nullptr, &where));
    Screenshot("journey_plain_expired_filter");
    Press(262);
    EXPECT_TRUE(
        PmTestRecordPoint(Page(0)->CnrWindow, Record(Page(0), "Post office")->Core(), nullptr, &where));

    // Passwords: masked from the start, then hidden, shown, masked again.
    EXPECT_EQ(Page(0)->PasswordMode, PasswordMasked);
    Press(265);
    EXPECT_EQ(Page(0)->PasswordMode, PasswordHidden);
    Press(265);
    EXPECT_EQ(Page(0)->PasswordMode, PasswordShown);
    Press(265);
    EXPECT_EQ(Page(0)->PasswordMode, PasswordMasked);
    Screenshot("journey_plain_passwords_masked");

    // "~View" / "~Icon" by mnemonics.
    PmTestPressKey(Qt::Key_V, Qt::AltModifier);
    PmTestPressKey(Qt::Key_I);
    PmTestPumpUntilIdle();
    EXPECT_TRUE(ViewOf(Page(0)->CnrWindow) & CV_ICON);
    Screenshot("journey_plain_icon_view");

    // Closed by the window manager's close button.
    PmTestWidgetOf(Frame())->close();
    PmTestPumpUntilIdle();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileText(Path("family.BK1")), original);
  const std::string saved = FileText(Path("family.xml"));
  EXPECT_EQ(XmlValues(saved, "/TresnikData/Page/@name"), (Strings{"Mail", "Bank", "Shopping", "Travel"}));
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Travel']/@info"), Strings{"Trips and tickets"});
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Travel']/Item/@description"),
            (Strings{"Credit card", "Post office"}));
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Travel']/Item/@password"), (Strings{"7788", "Wint3r-Lake"}));
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Bank']/Item/@description"), Strings{"Savings bank"});
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Travel']//Column[@name='URL']/@order"), Strings{"4"});
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Travel']//Column[@name='URL']/@disp"), Strings{"FALSE"});
  EXPECT_EQ(XmlValues(saved, "//Page[@name='Mail']//Column[@name='URL']/@disp"), Strings{"TRUE"});
}

TEST_F(PlainJourney, ATextStillBeingEditedInPlaceIsSavedWhenTheWindowIsClosed) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [&] {
    Select(1, "Savings bank");
    HWND cnr = Page(1)->CnrWindow;
    auto* field =
        static_cast<PFIELDINFO>(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
    while (field && field->offStruct != KeyRecordColumnOffsets[FieldSerialNumber])
      field = static_cast<PFIELDINFO>(
          WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPFROMP(field), MPFROMSHORT(CMA_NEXT)));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(PmTestClickRecord(cnr, Record(Page(1), "Savings bank")->Core(), field));
    PmTestPressKey(Qt::Key_F2);  // edit the serial number in place
    PmTestPumpUntilIdle();
    ASSERT_NE(WinWindowFromID(cnr, CID_MLE), 0u);
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    PmTestTypeText("Card 0043");
    // The window manager's close button, which takes no focus from the edit.
    PmTestWidgetOf(Frame())->close();
    PmTestPumpUntilIdle();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Bank']/Item/@serial_number"),
            (Strings{"Card 0043", "5500 0000 0000 0004"}));
}

// A page added or deleted leaves the keys with the records now shown, never with a page
// that went away or is hidden.
TEST_F(PlainJourney, AfterANewOrADeletedPageTheShownRecordsHaveTheKeys) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [] {
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 281));  // "~Page" / "~New"
    ASSERT_EQ(PageManager->CurrentPage(), Page(3));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Page(3)->CnrWindow);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 282));  // "~Page" / "~Delete"
    ASSERT_EQ(PageNames(), (Strings{"Mail", "Bank", "Shopping"}));
    ASSERT_NE(PageManager->CurrentPage(), nullptr);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), PageManager->CurrentPage()->CnrWindow);
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tn::e2e
