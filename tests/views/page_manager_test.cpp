// The notebook of pages: loading, deleting and closing pages, and the page items of the
// main menu's Copy To and Move To submenus.
#include <set>

#include "runtime/datetime.h"
#include "views_fixture.h"
#include "wipe_watch.h"

namespace {

using tn::PageItemId;
using tn::PageItemKind;

// Drives the page manager through the fixture's pm_ with small XML key rings written to disk, then
// checks that the Pages list, the notebook and the page items under submenus 293 and 294 agree.
// The tests that delete or close pages follow a fixed order: load, drop old counts, watch the live
// texts, destroy, then read what was freed. The identifier test checks the numbering of page items
// alone. The test after it takes a ring of 105 pages through loading, both menus and saving,
// comparing the written file as a whole.
std::string TitleOf(HWND frame) {
  char title[512] = {};
  WinQueryWindowText(frame, sizeof title, title);
  return title;
}

// Watches every text of every record of a page until it is freed.
void WatchPageTexts(const tn::ContainerClass& page) {
  // Has to run while the records still exist, as it reads the fields through them. Nine fields are
  // offered per record, but the tests count eight: a record without an icon path has no ninth text
  // to free.
  for (tn::KeyRecord* r : page.Records())
    for (int f = 1; f <= 9; ++f) WatchFreedText(tn::FieldText(*r, f));
}

}  // namespace

TEST_F(ViewsTest, ThreePagesLoadedRightAfterStartUpTakeTheBlankPageFirstAndLeaveNoBlankOneBehind) {
  // Long before any record expires: the status lines show the information alone.
  tn::SetExpiryClock([] { return tn::EncodeDate(2000, 1, 1); });
  // Kept from before the load: finding the same identifier on page 0 afterwards shows that the
  // blank page was filled, not replaced.
  const ULONG firstId = Page(0).PageId;
  const std::string path = WriteFile(
      "three.xml", KeyRingText({PageText("Mail", "Mail accounts", {R"(description="Web mail" user="ann")"}),
                                // Between two pages, a node that is no page: passed over.
                                "  <!-- more pages -->\n",
                                PageText("Bank", "", {R"(description="Card")", R"(description="Loan")"}),
                                PageText("Games", "Fun", {})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  PmTestPumpUntilIdle();

  // Three and not four: the blank page became Mail, and only Bank and Games were added.
  ASSERT_EQ(pm_->Pages.size(), 3u);
  EXPECT_EQ(Page(0).PageId, firstId);
  EXPECT_EQ(pm_->LastPage, &Page(2));
  EXPECT_EQ(Texts(Page(0), 3), (std::vector<std::string>{"ann"}));
  EXPECT_EQ(Texts(Page(1), 2), (std::vector<std::string>{"Card", "Loan"}));
  // Games has no records and still counts as populated, so the flag tells that a page was loaded,
  // not that it holds something.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Page(i).Populated && Page(i).DetailReady) << i;
  // The parsed tree is gone once the pages are made, while the file name stays with the document.
  EXPECT_EQ(pm_->Document.Tree, nullptr);
  EXPECT_EQ(pm_->Document.FileName, path);
  EXPECT_EQ(TitleOf(frame_), "TresnikMini-----" + path);
  // An item's identifier is its submenu's base plus the page's index, so page 2 is 2002 in Copy To
  // and 2102 in Move To.
  EXPECT_EQ(ItemIds(Menu(), 293), (std::vector<USHORT>{2000, 2001, 2002}));
  EXPECT_EQ(ItemIds(Menu(), 294), (std::vector<USHORT>{2100, 2101, 2102}));
  EXPECT_EQ(ItemTexts(Menu(), 294), (std::vector<std::string>{"Mail", "Bank", "Games"}));

  // The tabs show the names; the status line the information, or the name without one.
  const std::pair<std::size_t, std::string> statusLines[] = {{0, "Mail accounts"}, {1, "Bank"}, {2, "Fun"}};
  for (const auto& [i, status] : statusLines) {
    ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(i).PageId));
    EXPECT_EQ(pm_->CurrentPage(), &Page(i));
    EXPECT_EQ(StatusLine(), status);
    EXPECT_EQ(TabText(Page(i).PageId), Page(i).PageName);
  }

  // A second file, while the page on top holds records, comes after the pages there are.
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(0).PageId));
  const std::string more =
      WriteFile("more.xml", KeyRingText({PageText("Work", "", {R"(description="VPN")"})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, more));
  // Nothing is taken over this time: three pages plus one give four, and Work gets index 3.
  ASSERT_EQ(pm_->Pages.size(), 4u);
  EXPECT_EQ(Page(3).PageName, "Work");
  EXPECT_EQ(Texts(Page(3), 2), (std::vector<std::string>{"VPN"}));
  // Games was empty before the second load and must stay so; Work's record may not land in it.
  EXPECT_EQ(Texts(Page(2), 2), (std::vector<std::string>{}));

  // A file that cannot be read changes nothing here; the document says why.
  PmTestClearMessageBoxes();
  EXPECT_FALSE(pm_->LoadPages(tn::PageCellDef, (dir_ / "missing.xml").string()));
  EXPECT_EQ(pm_->Pages.size(), 4u);
  // The title still names the last file that loaded, not the one that failed.
  EXPECT_EQ(TitleOf(frame_), "TresnikMini-----" + more);
  // The boxes were cleared just before the call, so this one comes from the failed load alone.
  EXPECT_EQ(PmTestMessageBoxes().size(), 1u);
}

TEST_F(ViewsTest, ImportReadsPlainXmlInAnEncryptedRunAndAddsItsPages) {
  pm_->Document.Encrypted = true;
  pm_->Document.SetPassphrase("secret");
  // With a record on it the start page is no longer blank, so the import has to add its page at
  // index 1 instead of filling index 0.
  Page(0).NewRecord();
  const std::string path =
      WriteFile("plain.xml", KeyRingText({PageText("Shared", "", {R"(description="Wifi")"})}));
  ASSERT_TRUE(pm_->ImportPages(tn::PageCellDef, path));
  // The plain file must not switch off encryption for the document already open.
  EXPECT_TRUE(pm_->Document.Encrypted);
  ASSERT_EQ(pm_->Pages.size(), 2u);
  EXPECT_EQ(Texts(Page(1), 2), (std::vector<std::string>{"Wifi"}));
  EXPECT_EQ(Texts(Page(0), 2), (std::vector<std::string>{"New Record"}));
}

TEST_F(ViewsTest, DeletingTheOnlyPageDestroysItsRecordsWipedAndLeavesOneBlankPage) {
  const std::string path =
      WriteFile("one.xml", KeyRingText({PageText("Money", "Banks",
                                                 {R"(description="Bank" user="anna" password="s3cret")",
                                                  R"(description="Shop" password="hunter2")"})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  // Identifier and window handle are copied out now, because after the deletion Page(0) is a
  // different page.
  const ULONG oldId = Page(0).PageId;
  const HWND oldCnr = Page(0).CnrWindow;
  // The result is dropped on purpose: the call clears what was counted up to here, so the later
  // numbers cover the watched texts only.
  TakeFreedTexts();
  WatchPageTexts(Page(0));

  pm_->DeleteCurrentPage();
  PmTestPumpUntilIdle();
  ASSERT_EQ(pm_->Pages.size(), 1u);
  // A new identifier means that the page was really replaced, not emptied and renamed.
  EXPECT_NE(Page(0).PageId, oldId);
  EXPECT_EQ(Page(0).PageName, "Blank");
  EXPECT_EQ(TabText(Page(0).PageId), "Blank");
  EXPECT_EQ(StatusLine(), "Blank");
  EXPECT_FALSE(Page(0).Populated);
  EXPECT_EQ(pm_->CurrentPage(), &Page(0));
  EXPECT_EQ(pm_->LastPage, &Page(0));
  EXPECT_FALSE(WinIsWindow(hab_, oldCnr));
  EXPECT_EQ(ItemIds(Menu(), 293), (std::vector<USHORT>{2000}));
  EXPECT_EQ(ItemIds(Menu(), 294), (std::vector<USHORT>{2100}));
  EXPECT_EQ(ItemTexts(Menu(), 293), (std::vector<std::string>{"Blank"}));
  const FreedTexts freed = TakeFreedTexts();
  EXPECT_EQ(freed.freed, 16u);  // two records of eight texts each (no icon path)
  EXPECT_EQ(freed.notWiped, 0u);
  EXPECT_EQ(freed.stillLive, 0u);
}

// The program's way out: the page manager goes with its document, and nothing of the
// key ring stays behind in freed memory. The passphrase is no heap text at all: it lives
// in the key cache's guarded memory, which is wiped when it goes.
TEST_F(ViewsTest, DestroyingThePageManagerWipesEveryText) {
  ASSERT_TRUE(pm_->LoadPages(
      tn::PageCellDef,
      WriteFile("one.xml", KeyRingText({PageText("Money", "", {R"(description="Bank" password="s3cret")"})}))));
  // Set only after the load, because the file on disk is plain text.
  pm_->Document.Encrypted = true;
  pm_->Document.SetPassphrase("a passphrase far too long to live inside the string");
  TakeFreedTexts();
  WatchPageTexts(Page(0));
  pm_.reset();
  // The global still has to be cleared by hand, so that nothing running later can reach the
  // destroyed manager through it.
  tn::PageManager = nullptr;
  const FreedTexts freed = TakeFreedTexts();
  EXPECT_EQ(freed.freed, 8u);  // one record of eight texts (no icon path)
  EXPECT_EQ(freed.notWiped, 0u);
  EXPECT_EQ(freed.stillLive, 0u);
}

TEST_F(ViewsTest, ClosingAllPagesDestroysEveryPageWipedAndLeavesOneBlankPage) {
  const std::string path =
      WriteFile("three.xml",
                KeyRingText({PageText("A", "", {R"(description="a1" password="pa")"}),
                             PageText("B", "", {R"(description="b1" password="pb")", R"(description="b2")"}),
                             PageText("C", "", {})}));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  // Puts the middle page on top, so that closing starts from neither end of the list.
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, Page(1).PageId));
  std::size_t texts = 0;
  TakeFreedTexts();
  for (auto& page : pm_->Pages) {
    WatchPageTexts(*page);
    // Added up before closing, while the records can still be counted: one on A, two on B and none
    // on C give 3 * 8 = 24 texts.
    texts += page->Records().size() * 8;  // every record has all texts but the icon path
  }
  pm_->CloseAllPages();
  PmTestPumpUntilIdle();
  ASSERT_EQ(pm_->Pages.size(), 1u);
  EXPECT_EQ(Page(0).PageName, "Blank");
  EXPECT_FALSE(pm_->AnyPagePopulated());
  // Asks the notebook itself, since a page dropped from the list could still be left in the
  // control.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(notebook_, BKM_QUERYPAGECOUNT, nullptr, MPFROMSHORT(BKA_END))), 1u);
  EXPECT_EQ(ItemIds(Menu(), 293), (std::vector<USHORT>{2000}));
  EXPECT_EQ(ItemIds(Menu(), 294), (std::vector<USHORT>{2100}));
  const FreedTexts freed = TakeFreedTexts();
  EXPECT_EQ(freed.freed, texts);
  EXPECT_EQ(freed.notWiped, 0u);
}

TEST_F(ViewsTest, RenamingThePageAtPositionFourChangesItsTwoMenuItemsOnly) {
  // With the start page this makes six, so position 4, counted from zero, has neighbours on both
  // sides that must keep their text.
  for (int i = 0; i < 5; ++i) ASSERT_NE(pm_->AddBlankPage(tn::PageCellDef), nullptr);
  pm_->SetPageMenuText("Travel", 4);
  const std::vector<std::string> expected = {"Blank", "Blank", "Blank", "Blank", "Travel", "Blank"};
  EXPECT_EQ(ItemTexts(Menu(), 293), expected);
  EXPECT_EQ(ItemTexts(Menu(), 294), expected);
  // Renaming changes the text only; the identifier remains base plus index, or the item would lead
  // to another page.
  EXPECT_EQ(ItemIds(Menu(), 293).at(4), 2004);
  EXPECT_EQ(ItemIds(Menu(), 294).at(4), 2104);
}

// In a menu text a tilde marks the next character as the mnemonic, so a name handed over unchanged
// would lose its tilde and show an underlined letter instead. The name "~" covers a tilde with
// nothing after it.
TEST_F(ViewsTest, APageNameWithATildeShowsItInEveryPageItemWithNoMnemonic) {
  ASSERT_TRUE(pm_->LoadPages(
      tn::PageCellDef, WriteFile("tilde.xml", KeyRingText({PageText("Web~Mail", "", {R"(description="x")"}),
                                                           PageText("~", "", {})}))));
  PmTestPumpUntilIdle();
  const std::vector<std::string> shown = {"Web~Mail", "~"};
  EXPECT_EQ(ItemTexts(Menu(), 293), shown);
  EXPECT_EQ(ItemTexts(Menu(), 294), shown);
  tn::ContainerClass& p = Page(0);
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, p.Records()[0]->Core(), nullptr, 2));
  HWND popup = PmTestShownPopupMenu();
  ASSERT_NE(popup, 0u);
  EXPECT_EQ(ItemTexts(popup, 293), shown);
  EXPECT_EQ(ItemTexts(popup, 294), shown);
  PmTestPressKey(Qt::Key_Escape);
  // Renaming is a second way for a name to reach the menus, so it has to treat the tilde as adding
  // a page does.
  pm_->SetPageMenuText("Re~named", 1);
  EXPECT_EQ(ItemTexts(Menu(), 293).at(1), "Re~named");
  EXPECT_EQ(ItemTexts(Menu(), 294).at(1), "Re~named");
}

TEST_F(ViewsTest, PageItemIdentifiersNameOnePageEachPastTheFirstHundred) {
  // Shared by all four kinds, so an identifier used by two different kinds fails as well as one
  // repeated within a kind.
  std::set<USHORT> seen;
  for (auto kind :
       {PageItemKind::MainCopy, PageItemKind::MainMove, PageItemKind::PopupCopy, PageItemKind::PopupMove}) {
    for (std::size_t i = 0; i < tn::MaxPageItems; ++i) {
      const USHORT id = PageItemId(kind, i);
      ASSERT_NE(id, 0) << i;
      ASSERT_TRUE(seen.insert(id).second) << "identifier " << id << " used twice";
      const auto item = tn::DecodePageItem(id);
      ASSERT_TRUE(item.has_value());
      ASSERT_EQ(item->kind, kind);
      ASSERT_EQ(item->index, i);
    }
    // The first index past the limit gives 0, which stands for no identifier; the loop above shows
    // that no valid index gives it.
    EXPECT_EQ(PageItemId(kind, tn::MaxPageItems), 0);
  }
  // The first hundred of each kind run on from a fixed base. They cannot simply go on: 2000 + 100
  // would be 2100, which is already Move To page 0, so index 100 and above need numbers elsewhere.
  const std::pair<PageItemKind, USHORT> classic[] = {{PageItemKind::MainCopy, 2000},
                                                     {PageItemKind::MainMove, 2100},
                                                     {PageItemKind::PopupCopy, 3000},
                                                     {PageItemKind::PopupMove, 3100}};
  for (const auto& [kind, base] : classic) {
    EXPECT_EQ(PageItemId(kind, 0), base);
    EXPECT_EQ(PageItemId(kind, 99), base + 99);
  }
  // The program's own commands are no page items.
  for (USHORT command : {4, 257, 260, 291, 293, 294, 401, 430, 447, 1009, 1500})
    EXPECT_FALSE(tn::DecodePageItem(command).has_value()) << command;
}

TEST_F(ViewsTest, AKeyRingOfMoreThanAHundredPagesLoadsShowsAndSavesEveryPage) {
  // Enough for indexes 100 to 104, which lie past the simple base plus index range.
  constexpr std::size_t kPages = 105;
  std::vector<std::string> pages;
  for (std::size_t i = 0; i < kPages; ++i)
    pages.push_back(PageText("P" + std::to_string(i), "", {"description=\"D" + std::to_string(i) + "\""}));
  const std::string path = WriteFile("many.xml", KeyRingText(pages));
  ASSERT_TRUE(pm_->LoadPages(tn::PageCellDef, path));
  ASSERT_EQ(pm_->Pages.size(), kPages);
  std::vector<USHORT> copyIds, moveIds;
  for (std::size_t i = 0; i < kPages; ++i) {
    // Taken from PageItemId and not written as 2000 + i, which holds only up to index 99.
    copyIds.push_back(PageItemId(PageItemKind::MainCopy, i));
    moveIds.push_back(PageItemId(PageItemKind::MainMove, i));
  }
  EXPECT_EQ(ItemIds(Menu(), 293), copyIds);
  EXPECT_EQ(ItemIds(Menu(), 294), moveIds);
  EXPECT_EQ(ItemTexts(Menu(), 293).at(102), "P102");

  // Page 103 shows its record.
  WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(Page(103).PageId), nullptr);
  PmTestPumpUntilIdle();
  EXPECT_EQ(pm_->CurrentPage(), &Page(103));
  EXPECT_EQ(Shown(Page(103), 0, 1), "D103");

  // From the pop-up menu: Copy To page 102, then Move To page 104; no other page changes.
  tn::KeyRecord* record = Page(103).Records().at(0);
  ASSERT_TRUE(PmTestClickRecord(Page(103).CnrWindow, record->Core(), Column(Page(103), 2), 2));
  HWND popup = PmTestShownPopupMenu();
  ASSERT_NE(popup, 0u);
  EXPECT_EQ(ItemIds(popup, 293).size(), kPages);
  // Copying leaves the record on page 103, so the same pointer can be clicked again for the move.
  ASSERT_TRUE(PmTestChooseMenuItem(popup, PageItemId(PageItemKind::PopupCopy, 102)));
  ASSERT_TRUE(PmTestClickRecord(Page(103).CnrWindow, record->Core(), Column(Page(103), 2), 2));
  popup = PmTestShownPopupMenu();
  ASSERT_NE(popup, 0u);
  ASSERT_TRUE(PmTestChooseMenuItem(popup, PageItemId(PageItemKind::PopupMove, 104)));
  // Page 102 ends with D102 and D103, page 104 with D104 and D103, and page 103 with nothing.
  // Checking all pages also catches a record that went to a wrong index.
  for (std::size_t i = 0; i < kPages; ++i) {
    std::vector<std::string> expected = {"D" + std::to_string(i)};
    if (i == 102 || i == 104) expected.push_back("D103");
    if (i == 103) expected.clear();
    EXPECT_EQ(Texts(Page(i), 2), expected) << i;
  }

  // The main menu's items past the first hundred reach the main window as themselves.
  Commands().clear();
  // The frame only records these two choices: no page changes, and the saved file below has pages
  // 100 and 101 as they were loaded.
  ASSERT_TRUE(PmTestChooseMenuItem(frame_, PageItemId(PageItemKind::MainMove, 101)));
  ASSERT_TRUE(PmTestChooseMenuItem(frame_, PageItemId(PageItemKind::MainCopy, 100)));
  ASSERT_EQ(Commands().size(), 2u);
  const auto move = tn::DecodePageItem(Commands()[0]);
  const auto copy = tn::DecodePageItem(Commands()[1]);
  ASSERT_TRUE(move && copy);
  EXPECT_TRUE(move->kind == PageItemKind::MainMove && move->index == 101);
  EXPECT_TRUE(copy->kind == PageItemKind::MainCopy && copy->index == 100);

  // Saved, every page is there.
  ASSERT_TRUE(pm_->Document.PrepareSave());
  pm_->BuildDocument();
  ASSERT_TRUE(pm_->SaveIfPopulated());
  pm_->Document.FreeTree();
  pages[102] = PageText("P102", "", {R"(description="D102")", R"(description="D103")"});
  // The emptied page is still written, as a page without items.
  pages[103] = PageText("P103", "", {});
  pages[104] = PageText("P104", "", {R"(description="D104")", R"(description="D103")"});
  std::string expected = KeyRingText(pages);
  // The placeholders of the missing texts are written back as texts.
  std::string withPlaceholders;
  // Copies the expected text item by item and puts the missing attributes before each closing
  // "/>". An item ending in description="D5"/> thus gets user, password and the rest after its
  // description. This relies on the items having a description only and on no text containing
  // "/>".
  for (std::size_t at = 0;;) {
    const std::size_t item = expected.find("<Item ", at);
    if (item == std::string::npos) {
      withPlaceholders += expected.substr(at);
      break;
    }
    const std::size_t end = expected.find("/>", item);
    withPlaceholders += expected.substr(at, end - at);
    withPlaceholders +=
        " user=\"----\" password=\"----\" URL=\"----\" serial_number=\"----\" memo=\"----\" "
        "last_update=\"" +
        tn::TodayText() + "\" expiry_date=\"" + tn::TodayText() + "\"";
    // Goes on from the "/>" itself, which is copied with the next piece or the tail; the search
    // cannot find the same item twice.
    at = end;
  }
  EXPECT_EQ(ReadFile(path), withPlaceholders);
}
