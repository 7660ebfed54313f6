// The page window as a person works it: Enter and double clicks, the pop-up menu and its
// commands, copying and moving records, and editing in place.
#include "views_fixture.h"
#include "wipe_watch.h"

namespace {

void Load(tn::TnPageManegerClass& pm, const std::string& path) {
  ASSERT_TRUE(pm.LoadPages(tn::PageCellDef, path));
  PmTestPumpUntilIdle();
}

// Opens the pop-up menu on a record with a right click; the menu shown, or 0.
HWND OpenPopup(const tn::ContainerClass& page, tn::KeyRecord* record, PFIELDINFO column) {
  if (!PmTestClickRecord(page.CnrWindow, record->Core(), column, 2)) return 0;
  return PmTestShownPopupMenu();
}

}  // namespace

TEST_F(ViewsTest, EnterAndADoubleClickOnARecordAskTheMainWindowToConfigureIt) {
  Load(*pm_, WriteFile("two.xml",
                       KeyRingText({PageText("A", "", {R"(description="a")"}),
                                    PageText("B", "", {R"(description="b1")", R"(description="b2")"})})));
  tn::ContainerClass& b = Page(1);
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, b.PageId));
  Commands().clear();
  ASSERT_TRUE(PmTestDoubleClickRecord(b.CnrWindow, b.Records()[1]->Core(), Column(b, 3)));
  PmTestPressKey(Qt::Key_Return, 0, b.CnrWindow);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<USHORT>{260, 260}));
  EXPECT_EQ(b.SelectedRecord(), b.Records()[1]);
}

TEST_F(ViewsTest, ThePopupMenuOpensOnARecordOnlyListsEveryPageAndForwardsItsCommands) {
  Load(*pm_,
       WriteFile(
           "three.xml",
           KeyRingText({PageText("Money", "", {R"(description="Bank" user="anna")", R"(description="Shop")"}),
                        PageText("Mail", "", {}), PageText("Games", "", {})})));
  tn::ContainerClass& p = Page(0);
  SWP cnr{};
  WinQueryWindowPos(p.CnrWindow, &cnr);
  PmTestClick(p.CnrWindow, cnr.cx / 2, cnr.cy / 2, 2);  // below the records
  EXPECT_EQ(PmTestShownPopupMenu(), 0u);
  EXPECT_EQ(pm_->PopupMenu, 0u);

  HWND first = OpenPopup(p, p.Records()[1], Column(p, 3));
  ASSERT_NE(first, 0u);
  EXPECT_EQ(first, pm_->PopupMenu);
  EXPECT_EQ(ItemIds(first, 293), (std::vector<USHORT>{3000, 3001, 3002}));
  EXPECT_EQ(ItemIds(first, 294), (std::vector<USHORT>{3100, 3101, 3102}));
  EXPECT_EQ(ItemTexts(first, 293), (std::vector<std::string>{"Money", "Mail", "Games"}));
  EXPECT_EQ(PmTestMenuTexts(first),
            (std::vector<std::string>{"&New Record\tCtrl+N", "&Delete Record\tDel", "P&roperties\tCtrl+E", "&Sort",
                                      "Copy &Password\tCtrl+C", "Copy &User\tCtrl+B", "&CopyTo", "&MoveTo"}));
  EXPECT_EQ(ItemIds(first, 283), (std::vector<USHORT>{442, 443, 444, 445, 446, 447}));
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/popup_menu_page.png")));
  ASSERT_TRUE(PmTestGrabPng(first, PmTestScreenshotPath("views/popup_menu.png")));
  EXPECT_EQ(p.SelectedRecord(), p.Records()[1]);

  // Each choice reaches the main window as its command; the menu of each opening replaces
  // the one before.
  const std::pair<USHORT, USHORT> forwarded[] = {{401, 291}, {402, 292}, {403, 260}, {442, 430},
                                                 {443, 431}, {444, 432}, {445, 433}, {446, 434},
                                                 {447, 435}, {440, 436}, {441, 437}};
  HWND previous = first;
  for (const auto& [item, command] : forwarded) {
    SCOPED_TRACE(item);
    if (item != 401) {
      HWND menu = OpenPopup(p, p.Records()[0], Column(p, 2));
      ASSERT_NE(menu, 0u);
      EXPECT_FALSE(WinIsWindow(hab_, previous));
      previous = menu;
    }
    Commands().clear();
    ASSERT_TRUE(PmTestChooseMenuItem(PmTestShownPopupMenu(), item));
    EXPECT_EQ(Commands(), std::vector<USHORT>{command});
  }
}

TEST_F(ViewsTest, CopyToAndMoveToWorkOnTheRecordsOwnPageAndOnAnother) {
  Load(*pm_,
       WriteFile("copy.xml",
                 KeyRingText({PageText("A", "",
                                       {R"(description="Bank" user="anna" password="pw1")",
                                        R"(description="Shop" password="pw2" ExpireCheck="FALSE")"})})));
  tn::ContainerClass& a = Page(0);
  ASSERT_NE(pm_->AddBlankPage(tn::PageCellDef), nullptr);
  tn::ContainerClass& b = Page(1);
  EXPECT_FALSE(b.Populated || b.DetailReady);

  // Copy To its own page: a duplicate at the end, with texts of its own.
  ASSERT_TRUE(PmTestChooseMenuItem(OpenPopup(a, a.Records()[0], Column(a, 2)), 3000));
  EXPECT_EQ(Texts(a, 2), (std::vector<std::string>{"Bank", "Shop", "Bank"}));
  EXPECT_NE(a.Records()[2]->Password, a.Records()[0]->Password);
  EXPECT_STREQ(a.Records()[2]->Password, "pw1");

  // Move To its own page: to the end.
  ASSERT_TRUE(PmTestChooseMenuItem(OpenPopup(a, a.Records()[0], Column(a, 2)), 3100));
  EXPECT_EQ(Texts(a, 2), (std::vector<std::string>{"Shop", "Bank", "Bank"}));

  // Move To another page: the moved record takes the texts along, none is copied or freed.
  tn::KeyRecord* shop = a.Records()[0];
  PSZ password = shop->Password;
  TakeFreedTexts();
  for (int f = 1; f <= 9; ++f) WatchFreedText(tn::FieldText(*shop, f));
  ASSERT_TRUE(PmTestChooseMenuItem(OpenPopup(a, shop, Column(a, 2)), 3101));
  EXPECT_EQ(Texts(a, 2), (std::vector<std::string>{"Bank", "Bank"}));
  ASSERT_EQ(Texts(b, 2), (std::vector<std::string>{"Shop"}));
  EXPECT_EQ(b.Records()[0]->Password, password);
  EXPECT_EQ(b.Records()[0]->ExpireCheck, 0);
  EXPECT_TRUE(b.Populated && b.DetailReady);
  EXPECT_EQ(TakeFreedTexts().freed, 0u);

  // With no record selected, neither does anything.
  WinSendMsg(a.CnrWindow, CM_SETRECORDEMPHASIS, MPFROMP(a.SelectedRecord()->Core()),
             MPFROM2SHORT(FALSE, CRA_SELECTED));
  ASSERT_EQ(a.SelectedRecord(), nullptr);
  pm_->CopySelectedRecordTo(1);
  pm_->MoveSelectedRecordTo(1);
  EXPECT_EQ(Texts(b, 2), (std::vector<std::string>{"Shop"}));
  EXPECT_EQ(Texts(a, 2), (std::vector<std::string>{"Bank", "Bank"}));

  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, b.PageId));
  EXPECT_EQ(Shown(b, 0, 1), "Shop");
  EXPECT_EQ(Shown(b, 0, 3), "pw2");
}

TEST_F(ViewsTest, EditingInPlaceStoresTheTextAndDatesOnlyANewPassword) {
  Load(
      *pm_,
      WriteFile("edit.xml",
                KeyRingText({PageText("P", "",
                                      {"description=\"Bank\" user=\"anna\" password=\"old\" memo=\"caf\xE9\" "
                                       "last_update=\"2026/01/01\""})})));
  tn::ContainerClass& p = Page(0);
  tn::KeyRecord* record = p.Records()[0];
  const std::string today = tn::TodayText();
  struct Case {
    int position;       // of the column edited
    std::string typed;  // empty: the text is deleted
    std::string stored;
    std::string lastUpdate;
  };
  const Case cases[] = {
      {3, "", "----", "2026/01/01"},    // user emptied: the placeholder, the date kept
      {4, "old", "old", "2026/01/01"},  // the same password: not an update
      {5, "https://x", "https://x", "2026/01/01"},
      {4, "n3w", "n3w", today},          // a new password: dated today
      {2, "Savings", "Savings", today},  // the description
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, record->Core(), Column(p, c.position)));
    PmTestPressKey(Qt::Key_F2);
    ASSERT_NE(WinWindowFromID(p.CnrWindow, CID_MLE), 0u);
    if (c.position == 4 && c.typed == "n3w") {
      ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/in_place_edit.png")));
    }
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    if (c.typed.empty())
      PmTestPressKey(Qt::Key_Delete);
    else
      PmTestTypeText(c.typed);
    PmTestPressKey(Qt::Key_Return);
    PmTestPumpUntilIdle();
    EXPECT_STREQ(tn::FieldText(*record, c.position), c.stored.c_str());
    EXPECT_STREQ(record->LastUpdate, c.lastUpdate.c_str());
    EXPECT_EQ(Shown(p, 0, c.position - 1), c.stored);
  }
  // Bytes that are no UTF-8 stay as they are while nobody edits them.
  EXPECT_STREQ(record->Memo, "caf\xE9");

  // The dates are not edited in place.
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, record->Core(), Column(p, 8)));
  PmTestPressKey(Qt::Key_F2);
  EXPECT_EQ(WinWindowFromID(p.CnrWindow, CID_MLE), 0u);

  // In the icon view the text under the icon is the description.
  p.SetView(CV_ICON | CA_DETAILSVIEWTITLES);
  PmTestPumpUntilIdle();
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, record->Core()));
  PmTestPressKey(Qt::Key_F2);
  ASSERT_NE(WinWindowFromID(p.CnrWindow, CID_MLE), 0u);
  PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
  PmTestTypeText("Bank");
  PmTestPressKey(Qt::Key_Return);
  PmTestPumpUntilIdle();
  EXPECT_STREQ(record->core.pszIcon, "Bank");
  p.SetView(CV_DETAIL | CA_DETAILSVIEWTITLES);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(p, 0, 1), "Bank");
}

// Every column a person may edit in place takes the edit, and the saved key ring has it.
TEST_F(ViewsTest, EveryEditableColumnKeepsItsInPlaceEdit) {
  const std::string path = WriteFile(
      "columns.xml", KeyRingText({PageText("P", "",
                                           {"description=\"Bank\" user=\"anna\" password=\"pw\" URL=\"u\" "
                                            "serial_number=\"s\" memo=\"m\""})}));
  Load(*pm_, path);
  tn::ContainerClass& p = Page(0);
  tn::KeyRecord* record = p.Records()[0];
  const struct {
    int position;  // of the column, in the default layout its field
    const char* attribute;
    const char* typed;
  } cases[] = {
      {2, "description", "Savings"}, {3, "user", "bert"},          {4, "password", "n3w-pw"},
      {5, "URL", "https://x.example"}, {6, "serial_number", "SN-9"}, {7, "memo", "call first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, record->Core(), Column(p, c.position)));
    PmTestPressKey(Qt::Key_F2);
    ASSERT_NE(WinWindowFromID(p.CnrWindow, CID_MLE), 0u);
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    PmTestTypeText(c.typed);
    PmTestPressKey(Qt::Key_Return);
    PmTestPumpUntilIdle();
    EXPECT_STREQ(tn::FieldText(*record, c.position), c.typed);
  }
  ASSERT_TRUE(pm_->Document.PrepareSave());
  pm_->BuildDocument();
  ASSERT_TRUE(pm_->SaveIfPopulated());
  pm_->Document.FreeTree();
  const std::string saved = ReadFile(path);
  for (const auto& c : cases)
    EXPECT_NE(saved.find(std::string(c.attribute) + "=\"" + c.typed + "\""), std::string::npos) << c.attribute;
}

TEST_F(ViewsTest, OnlyThePasswordsInPlaceEditorIsASecretTextField) {
  Load(*pm_,
       WriteFile("secret.xml", KeyRingText({PageText("P", "", {"description=\"Bank\" password=\"pw\""})})));
  tn::ContainerClass& p = Page(0);
  tn::KeyRecord* record = p.Records()[0];
  // The password between two other columns: its mark goes with its own edit only.
  const std::pair<int, BOOL> cases[] = {{3, FALSE}, {4, TRUE}, {5, FALSE}};
  for (const auto& [position, secret] : cases) {
    SCOPED_TRACE(position);
    ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, record->Core(), Column(p, position)));
    PmTestPressKey(Qt::Key_F2);
    const HWND editor = WinWindowFromID(p.CnrWindow, CID_MLE);
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(PmQuerySecretText(editor), secret);
    PmTestPressKey(Qt::Key_Escape);
    PmTestPumpUntilIdle();
  }
}
