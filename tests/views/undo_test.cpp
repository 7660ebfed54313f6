// Deleted records and pages wait in the undo list, their texts with them, and come back at
// their places; what the list drops, and what is left at the end, is wiped.
#include "resources/command_ids.h"
#include "views_fixture.h"
#include "wipe_watch.h"

namespace {

using Strings = std::vector<std::string>;

class UndoTest : public ViewsTest {
 protected:
  void Load() {
    const std::string path = WriteFile(
        "undo.xml",
        KeyRingText({PageText("Mail", "Mail accounts",
                              {R"(description="A" user="ann" password="pa")", R"(description="B" password="pb")",
                               R"(description="C" password="pc")"}),
                     PageText("Bank", "Money", {R"(description="D" password="pd")", R"(description="E")"}),
                     PageText("Games", "Fun", {R"(description="F")"})}));
    ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
    PmTestPumpUntilIdle();
  }
  void Select(std::size_t page, std::size_t row) {
    ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(page).PageId));
    ASSERT_TRUE(PmTestClickRecord(Page(page).CnrWindow, Page(page).Records().at(row)->Core()));
    PmTestPumpUntilIdle();
  }
  bool UndoEnabled() {
    return !(SHORT1FROMMR(WinSendMsg(Menu(), MM_QUERYITEMATTR, MPFROM2SHORT(tn::ids::UndoDelete, TRUE),
                                     MPFROMSHORT(MIA_DISABLED))) &
             MIA_DISABLED);
  }
  // Watches the record's texts until they are freed; how many it has.
  static std::size_t Watch(tn::KeyRecord* record) {
    std::size_t n = 0;
    for (int f = 1; f <= 9; ++f)
      if (PCSZ text = tn::FieldText(*record, f)) WatchFreedText(text), ++n;
    return n;
  }
  Strings PageNames() {
    Strings names;
    for (const auto& page : pm_->Pages) names.push_back(page->PageName);
    return names;
  }
};

TEST_F(UndoTest, DeletedRecordsComeBackAtTheirPlacesTheLatestFirst) {
  Load();
  EXPECT_FALSE(UndoEnabled());
  Select(0, 1);
  Watch(Page(0).Records()[1]);
  pm_->DeleteSelectedRecord();
  Select(1, 0);
  pm_->DeleteSelectedRecord();
  EXPECT_EQ(Texts(Page(0), tn::FieldDescription), (Strings{"A", "C"}));
  EXPECT_EQ(Texts(Page(1), tn::FieldDescription), (Strings{"E"}));
  EXPECT_TRUE(UndoEnabled());
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(2).PageId));

  ASSERT_TRUE(pm_->UndoDelete());
  EXPECT_EQ(pm_->CurrentPage(), &Page(1));
  EXPECT_EQ(Texts(Page(1), tn::FieldDescription), (Strings{"D", "E"}));
  EXPECT_EQ(Texts(Page(1), tn::FieldPassword), (Strings{"pd", "----"}));
  ASSERT_TRUE(pm_->UndoDelete());
  EXPECT_EQ(pm_->CurrentPage(), &Page(0));
  EXPECT_EQ(Texts(Page(0), tn::FieldDescription), (Strings{"A", "B", "C"}));
  EXPECT_EQ(pm_->CurrentPage()->SelectedRecord(), Page(0).Records()[1]);
  EXPECT_FALSE(UndoEnabled());
  EXPECT_FALSE(pm_->UndoDelete());
  // The texts went from the record to the list and back, never freed on the way.
  EXPECT_EQ(TakeFreedTexts().freed, 0u);
}

TEST_F(UndoTest, APageComesBackAtItsPlaceWithItsRecordsSettingsAndMenuItems) {
  Load();
  Select(1, 1);
  pm_->DeleteSelectedRecord();  // E, then its whole page
  pm_->DeleteCurrentPageForUndo();
  EXPECT_EQ(PageNames(), (Strings{"Mail", "Games"}));
  EXPECT_EQ(ItemTexts(Menu(), 293), (Strings{"Mail", "Games"}));

  ASSERT_TRUE(pm_->UndoDelete());
  EXPECT_EQ(PageNames(), (Strings{"Mail", "Bank", "Games"}));
  EXPECT_EQ(pm_->CurrentPage(), &Page(1));
  EXPECT_EQ(TabText(Page(1).PageId), "Bank");
  EXPECT_EQ(StatusLine(), "Money");
  EXPECT_TRUE(Page(1).Populated);
  EXPECT_EQ(Texts(Page(1), tn::FieldDescription), (Strings{"D"}));
  EXPECT_EQ(ItemTexts(Menu(), 293), (Strings{"Mail", "Bank", "Games"}));
  EXPECT_EQ(ItemTexts(Menu(), 294), (Strings{"Mail", "Bank", "Games"}));
  // The record deleted before its page goes back into the page as it came back.
  ASSERT_TRUE(pm_->UndoDelete());
  EXPECT_EQ(Texts(Page(1), tn::FieldDescription), (Strings{"D", "E"}));
}

TEST_F(UndoTest, TheListKeepsTheLatestDeletionsAndWipesWhatItDropsAndWhatIsLeft) {
  Load();
  std::vector<std::string> records;
  for (std::size_t i = 0; i < tn::UndoList::Capacity + 2; ++i)
    records.push_back("description=\"R" + std::to_string(i) + "\" password=\"secret" + std::to_string(i) + "\"");
  ASSERT_TRUE(
      pm_->ImportPages(tn::PageCellDef, WriteFile("many.xml", KeyRingText({PageText("Many", "", records)}))));
  PmTestPumpUntilIdle();
  tn::ContainerClass& many = Page(3);
  TakeFreedTexts();
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    Select(3, 0);
    if (i < 2) dropped += Watch(many.Records()[0]);
    pm_->DeleteSelectedRecord();
  }
  // The two oldest are gone from the list, wiped.
  FreedTexts freed = TakeFreedTexts();
  EXPECT_EQ(freed.freed, dropped);
  EXPECT_EQ(freed.notWiped, 0u);
  EXPECT_EQ(freed.stillLive, 0u);
  for (std::size_t i = 0; i < tn::UndoList::Capacity; ++i) ASSERT_TRUE(pm_->UndoDelete());
  EXPECT_FALSE(pm_->UndoDelete());
  EXPECT_EQ(Texts(many, tn::FieldDescription).front(), "R2");

  // What the list still holds when the program ends is wiped with it.
  Select(3, 0);
  Watch(many.Records()[0]);
  pm_->DeleteSelectedRecord();
  Select(0, 0);
  pm_->DeleteCurrentPageForUndo();
  pm_.reset();
  freed = TakeFreedTexts();
  EXPECT_GT(freed.freed, 0u);
  EXPECT_EQ(freed.notWiped, 0u);
  EXPECT_EQ(freed.stillLive, 0u);
}

}  // namespace
