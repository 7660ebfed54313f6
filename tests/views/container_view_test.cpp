// A page's records as a file gives them, its columns, sorting, the expired filter and the
// password display.
#include <QApplication>
#include <QImage>
#include <QPalette>

#include <set>

#include "document/column_style.h"
#include "runtime/datetime.h"
#include "views_fixture.h"
#include "xml/xml_read.h"

namespace {

// The records' attribute texts on one page, loaded into the blank first page.
void LoadPage(tn::TnPageManegerClass& pm, const std::string& path) {
  // ASSERT_TRUE returns from the function it stands in, so a failed load ends this helper and the
  // calling test goes on with its next line.
  ASSERT_TRUE(pm.LoadPages(tn::PageCellDef, path));
  // Lets the window messages queued by the load run out, so that the tests read a page that has
  // settled.
  PmTestPumpUntilIdle();
}

// A whole number is midnight at the start of a day, and the fraction is the part of the day gone
// by, so 0.5 is noon.
double FixedNoon() { return tn::EncodeDate(2026, 12, 22) + 0.5; }
double FixedMidnight() { return tn::EncodeDate(2026, 12, 22); }

}  // namespace

// Each of the six records differs in one respect: a lone description, two spellings of
// ExpireCheck, an empty description, an icon path that leads nowhere and an icon that exists.
TEST_F(ViewsTest, RecordsReadFromAPageFillTheirMissingTextsAndKeepWhatTheFileSays) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::darkCyan);
  const std::string iconPath = (dir_ / "Mail.ico").string();
  // The format argument decides the bytes, so the file holds a PNG in spite of its .ico name.
  ASSERT_TRUE(image.save(QString::fromStdString(iconPath), "PNG"));
  // Between the Items, a comment: no record.
  std::string page = PageText(
      "P", "",
      {R"(description="Only")", R"(description="Off" ExpireCheck="fAlSe")",
       R"(description="No" ExpireCheck="NO")", R"(description="" user="u")",
       R"(icon="/nowhere/x.ico" description="Gone")", "icon=\"" + iconPath + "\" description=\"Own icon\""});
  // The search text must match the indentation PageText writes. If it were not found, insert would
  // throw on the npos position.
  page.insert(page.find("    <Item description=\"Off\""), "    <!-- not a record -->\n");
  LoadPage(*pm_, WriteFile("fill.xml", KeyRingText({page})));
  tn::ContainerClass& p = Page(0);
  const std::string today = tn::TodayText();

  // The fourth record has an empty description, which ends as the same placeholder as a missing
  // one.
  EXPECT_EQ(Texts(p, 2), (std::vector<std::string>{"Only", "Off", "No", "----", "Gone", "Own icon"}));
  // Record 0 names only its description, so fields 3 to 7 all show what a missing attribute
  // becomes.
  for (int f = 3; f <= 7; ++f) EXPECT_EQ(Texts(p, f)[0], "----") << f;
  EXPECT_EQ(Texts(p, 3)[3], "u");
  // The two dates, fields 8 and 9, take today's date instead of the placeholder.
  EXPECT_EQ(Texts(p, 8)[0], today);
  EXPECT_EQ(Texts(p, 9)[0], today);
  std::vector<LONG> checks;
  for (tn::KeyRecord* r : p.Records()) checks.push_back(r->ExpireCheck);
  // Only "false", in any mix of cases, turns the check off: "fAlSe" gives 0, while "NO" and a
  // missing attribute give 1.
  EXPECT_EQ(checks, (std::vector<LONG>{1, 0, 1, 1, 1, 1}));
  // An icon file that does not load leaves the default icon and no path; one that loads
  // keeps its path as written.
  EXPECT_EQ(Texts(p, 1),
            (std::vector<std::string>{"<none>", "<none>", "<none>", "<none>", "<none>", iconPath}));
  // Records without an icon of their own still hold a handle, the default one, and the last
  // record's handle must differ from it.
  for (tn::KeyRecord* r : p.Records()) EXPECT_NE(r->core.hptrIcon, 0u);
  EXPECT_NE(p.Records()[5]->core.hptrIcon, p.Records()[0]->core.hptrIcon);
  EXPECT_STREQ(p.Records()[0]->PasswordMask, "--------");
}

// Feeds well-formed and malformed column lists to ReadColumnStyle and checks that positions 3 to 9
// still hold the fields 3 to 9, each exactly once.
TEST_F(ViewsTest, AColumnStyleFromAnyFilePlacesEachFieldOnce) {
  struct Case {
    const char* what;
    std::string columns;               // the Column elements
    // A field's number is its place in the default order: user 3, password 4, URL 5, serial_number
    // 6, memo 7, last_update 8, expiry_date 9.
    std::vector<std::int32_t> fields;  // positions 3 to 9
    std::vector<std::uint8_t> shown;
  };
  auto col = [](const std::string& name, const std::string& order, const std::string& disp = "TRUE") {
    return "<Column name=\"" + name + "\" order=\"" + order + "\" disp=\"" + disp + "\"/>";
  };
  const std::string ours = col("user", "3") + col("password", "4") + col("URL", "5", "FALSE") +
                           col("serial_number", "6") + col("memo", "7") + col("last_update", "8") +
                           col("expiry_date", "9", "FALSE");
  // In the bad orders case "x", "2", "10" and "" place nothing, since a position must be a number
  // from 3 to 9. URL ends at 4, and the free places take the remaining fields in ascending order:
  // user at 3, password at 5, then 6 to 9. A disp of "true" shows a column just as "TRUE" does,
  // but "1" and "yes" hide it. A field that was never placed by the file is shown.
  const Case cases[] = {
      {"as written", ours, {3, 4, 5, 6, 7, 8, 9}, {1, 1, 0, 1, 1, 1, 0}},
      {"reordered",
       col("user", "3") + col("memo", "4") + col("URL", "5") + col("password", "6") +
           col("serial_number", "7") + col("last_update", "8") + col("expiry_date", "9", "true"),
       {3, 7, 5, 4, 6, 8, 9},
       {1, 1, 1, 1, 1, 1, 1}},
      {"disp not TRUE",
       col("user", "3", "1") + col("password", "4", "yes"),
       {3, 4, 5, 6, 7, 8, 9},
       {0, 0, 1, 1, 1, 1, 1}},
      {"unknown name, bad orders",
       col("colour", "3") + col("memo", "x") + col("memo", "2") + col("memo", "10") + col("memo", "") +
           col("memo", " 4") + col("URL", "4"),
       {3, 5, 4, 6, 7, 8, 9},
       {1, 1, 1, 1, 1, 1, 1}},
      // User keeps its first place; the free places take the fields left over.
      {"a field twice",
       col("user", "3") + col("user", "4", "FALSE") + col("URL", "9", "FALSE"),
       {3, 4, 6, 7, 8, 9, 5},
       {1, 1, 1, 1, 1, 1, 0}},
      // Seven are read: "user" replaces "memo" at 3, and the eighth is not read.
      {"eight columns, a later order wins",
       col("memo", "3") + col("user", "3") + col("password", "4") + col("URL", "5") +
           col("serial_number", "6") + col("memo", "7") + col("last_update", "8") +
           col("expiry_date", "9", "FALSE"),
       {3, 4, 5, 6, 7, 8, 9},
       {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = tn::ReadXmlText("<ColumnStyle>" + c.columns + "</ColumnStyle>", "test");
    ASSERT_NE(doc, nullptr);
    const tn::ColumnLayout layout = tn::ReadColumnStyle(doc->DocumentElement(), tn::DefaultColumnLayout());
    std::vector<std::int32_t> fields;
    std::vector<std::uint8_t> shown;
    // Seven positions that yield seven different fields prove that none is lost or doubled.
    std::set<std::int32_t> distinct;
    for (int p = 3; p <= 9; ++p) {
      // Positions count from 1 and the layout's slots from 0, hence p - 1.
      fields.push_back(layout[p - 1].ColumnId);
      shown.push_back(layout[p - 1].Displayed);
      distinct.insert(layout[p - 1].ColumnId);
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(distinct, (std::set<std::int32_t>{3, 4, 5, 6, 7, 8, 9}));
    // Icon and description keep positions 1 and 2 and stay shown, whatever the file's columns say.
    EXPECT_EQ(layout[0], (tn::ColumnSlot{1, 1}));
    EXPECT_EQ(layout[1], (tn::ColumnSlot{2, 1}));
  }
}

// The file moves memo and password and hides serial_number, so the view has eight titles instead
// of nine.
TEST_F(ViewsTest, AReorderedColumnStyleShowsTheColumnsInItsOrderAndHidesWhatItHides) {
  std::string page = PageText("P", "", {R"(description="Bank" user="anna" password="pw" URL="u" memo="m")"});
  const std::string reordered =
      "        <Column name=\"user\" order=\"3\" disp=\"TRUE\"/>\n"
      "        <Column name=\"memo\" order=\"4\" disp=\"TRUE\"/>\n"
      "        <Column name=\"URL\" order=\"5\" disp=\"TRUE\"/>\n"
      "        <Column name=\"password\" order=\"6\" disp=\"TRUE\"/>\n"
      "        <Column name=\"serial_number\" order=\"7\" disp=\"FALSE\"/>\n"
      "        <Column name=\"last_update\" order=\"8\" disp=\"TRUE\"/>\n"
      "        <Column name=\"expiry_date\" order=\"9\" disp=\"TRUE\"/>\n";
  // Both searches start at the indentation, so whole lines are swapped and the closing ColumnStyle
  // tag stays.
  const std::size_t from = page.find("        <Column");
  const std::size_t to = page.find("      </ColumnStyle>");
  page.replace(from, to - from, reordered);
  LoadPage(*pm_, WriteFile("columns.xml", KeyRingText({page})));
  EXPECT_EQ(ShownTitles(Page(0)), (std::vector<std::string>{"Icon", "Description", "User", "Memo", "URL",
                                                            "Password", "Last Update", "Expiry Date"}));
  // Shown counts the visible columns from 0: icon 0, description 1, user 2, memo 3, URL 4,
  // password 5.
  EXPECT_EQ(Shown(Page(0), 0, 3), "m");
  EXPECT_EQ(Shown(Page(0), 0, 5), "pw");
}

// The descriptions run z, y, x, w in the file, so an order of w, x, y, z can only come from
// sorting.
TEST_F(ViewsTest, SortingByUserOrdersTheBytesAsUnsignedValuesWithAMissingTextFirst) {
  LoadPage(*pm_,
           WriteFile("sort.xml",
                     KeyRingText({PageText("P", "",
                                           {R"(description="z" user="abe" last_update="2026/03/01")",
                                            R"(description="y" user="Zed" last_update="2025/12/31")",
                                            R"(description="x" last_update="2026/01/15")",
                                            R"(description="w" user="abe" last_update="2024/06/30")"})})));
  tn::ContainerClass& p = Page(0);
  tn::KeyRecord* none = p.Records()[3];
  // Loading fills a missing text with the placeholder, so a null text has to be made by hand. The
  // old text is released first because the record's pointer to it is about to be overwritten.
  tn::ReleaseText(none->User);
  none->User = nullptr;
  p.SortRecords(3);
  PmTestPumpUntilIdle();
  // By user the order is null (w), "----" (x), "Zed" (y), "abe" (z): '-' is 0x2D, 'Z' is 0x5A and
  // 'a' is 0x61, so capitals come before small letters.
  EXPECT_EQ(Texts(p, 2), (std::vector<std::string>{"w", "x", "y", "z"}));
  EXPECT_EQ(Shown(p, 1, 2), "----");
  EXPECT_EQ(Shown(p, 2, 2), "Zed");
  // Dates written year first sort correctly as plain text: 2024/06/30 (w), 2025/12/31 (y),
  // 2026/01/15 (x), 2026/03/01 (z).
  p.SortRecords(8);
  EXPECT_EQ(Texts(p, 2), (std::vector<std::string>{"w", "y", "x", "z"}));
  p.SortRecords(2);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Texts(p, 2), (std::vector<std::string>{"w", "x", "y", "z"}));
  EXPECT_EQ(Shown(p, 0, 1), "w");
}

TEST_F(ViewsTest, TheExpiredFilterShowsExpiredRecordsByAFixedClockAndTurnsBackToTheDesktopsBackground) {
  // The clock is fixed before the page is filtered, so that the outcome does not depend on the day
  // the test runs.
  tn::SetExpiryClock(FixedNoon);
  LoadPage(
      *pm_,
      WriteFile("expiry.xml",
                KeyRingText({PageText("P", "",
                                      {R"(description="today" expiry_date="2026/12/22")",
                                       R"(description="tomorrow" expiry_date="2026/12/23")",
                                       R"(description="yesterday" expiry_date="2026/12/21")",
                                       R"(description="never" expiry_date="2026/12/21" ExpireCheck="FALSE")",
                                       R"(description="no date" expiry_date="soon")",
                                       R"(description="blank" expiry_date=" ")"})})));
  tn::ContainerClass& p = Page(0);
  // These pointers are kept across both toggles: the filter hides records from view but leaves
  // them in the container.
  const std::vector<tn::KeyRecord*> records = p.Records();
  // Lists the descriptions of the records that have a place on screen. A record that is filtered
  // out has no point to report.
  auto shown = [&] {
    std::vector<std::string> out;
    POINTL at;
    PmTestPumpUntilIdle();
    for (tn::KeyRecord* r : records)
      if (PmTestRecordPoint(p.CnrWindow, r->Core(), nullptr, &at)) out.push_back(r->core.pszIcon);
    return out;
  };
  // Reads the colour set on the container window itself; the palette checks below look at what the
  // Qt widget really paints with.
  auto background = [&] {
    ULONG value = 0, id = 0;
    WinQueryPresParam(p.CnrWindow, PP_BACKGROUNDCOLOR, 0, &id, sizeof value, &value, 0);
    return value;
  };
  // Taken before the first toggle, as the colour the second toggle has to bring back.
  const QColor normal = PmTestWidgetOf(p.CnrWindow)->palette().color(QPalette::Base);

  p.ToggleExpiredFilter();
  EXPECT_TRUE(p.ShowExpired);
  // At noon on 2026/12/22 the dates of the 21st and 22nd have passed. The record with ExpireCheck
  // off stays out although its date is past, and so do the two whose date cannot be read.
  EXPECT_EQ(shown(), (std::vector<std::string>{"today", "yesterday"}));
  EXPECT_EQ(background(), 0xFFAAFFu);
  // The parameter packs red, green and blue into one number, so 0xFFAAFF is red FF, green AA, blue
  // FF.
  EXPECT_EQ(PmTestWidgetOf(p.CnrWindow)->palette().color(QPalette::Base), QColor(0xFF, 0xAA, 0xFF));
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/filter_on.png")));
  // The snapshot for saving still has every record.
  p.SnapshotRecords();
  // Two records are visible at this point, yet the snapshot counts all six. Were it to follow the
  // filter, saving would drop the hidden ones.
  EXPECT_EQ(p.RecordCount(), records.size());
  p.FreeSnapshot();

  p.ToggleExpiredFilter();
  EXPECT_EQ(shown().size(), records.size());
  EXPECT_EQ(background(), 0xFFFFFFEFu);
  EXPECT_EQ(PmTestWidgetOf(p.CnrWindow)->palette().color(QPalette::Base), normal);

  // At the first moment of the expiry day nothing has expired yet.
  EXPECT_TRUE(tn::RecordExpired(*records[0], FixedNoon()));
  // The clock must be later than the date, not equal to it: midnight on the 22nd does not expire a
  // record dated the 22nd, but noon does.
  EXPECT_FALSE(tn::RecordExpired(*records[0], FixedMidnight()));
  // "soon" is no date, so even a clock 1000 days later does not expire the record.
  EXPECT_FALSE(tn::RecordExpired(*records[4], FixedNoon() + 1000));
}

// The modes go round in a fixed order: shown, masked, hidden, and back to shown.
TEST_F(ViewsTest, ThreePressesOfShowHidePasswordsMaskHideAndShowThePasswordColumn) {
  LoadPage(*pm_, WriteFile("pw.xml",
                           KeyRingText({PageText("P", "", {R"(description="Bank" password="s3cret")"})})));
  tn::ContainerClass& p = Page(0);
  tn::KeyRecord* record = p.Records()[0];
  EXPECT_EQ(Shown(p, 0, 3), "s3cret");
  p.CyclePasswordMode();
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(p, 0, 3), "--------");
  // Column takes a position counted from 1 and Shown an index counted from 0, so 4 here and 3
  // above are both the password.
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, record->Core(), Column(p, 4)));
  PmTestPressKey(Qt::Key_F2);
  // F2 opens no in-place editor while the column is masked, so the real text cannot come up
  // through editing.
  EXPECT_EQ(WinWindowFromID(p.CnrWindow, CID_MLE), 0u);
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/masked.png")));
  p.CyclePasswordMode();
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(p, 0, 3), "<hidden>");
  p.CyclePasswordMode();
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(p, 0, 3), "s3cret");
  EXPECT_EQ(p.PasswordMode, tn::PasswordShown);
}

// Goes through the life of a blank page: no columns until SetupDetailView inserts them, then a
// first record that marks the page as populated.
TEST_F(ViewsTest, ANewRecordOnAFreshBlankPageGetsTheNineColumnsFirst) {
  tn::ContainerClass& p = Page(0);
  EXPECT_FALSE(p.DetailReady);
  p.ReconfigureColumns();  // nothing to reconfigure yet
  EXPECT_FALSE(p.DetailReady);
  // The columns have to exist before the first record is made.
  p.SetupDetailView();
  ASSERT_NE(p.NewRecord(), nullptr);
  p.InvalidateRecords();
  PmTestPumpUntilIdle();
  CNRINFO info{};
  // The caller states the structure's size, which tells the container how much it may fill in.
  info.cb = sizeof info;
  WinSendMsg(p.CnrWindow, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
  EXPECT_EQ(info.cFields, 9u);
  EXPECT_TRUE(p.Populated);
  EXPECT_EQ(Shown(p, 0, 1), "New Record");
  EXPECT_EQ(Shown(p, 0, 2), "New");
  EXPECT_EQ(Shown(p, 0, 8), tn::TodayText());
  // A new record's icon path is a single blank, not the placeholder that loaded records get for
  // other missing texts.
  EXPECT_STREQ(p.Records()[0]->IconPath, " ");
}

TEST_F(ViewsTest, ANewRecordIsSelectedCursoredAndTakesTheKeyboard) {
  tn::ContainerClass& p = Page(0);
  p.SetupDetailView();
  ASSERT_NE(p.NewRecord(), nullptr);
  // Puts selection and cursor on the older record and then the focus on the frame, so that the
  // second NewRecord has to move all three.
  ASSERT_TRUE(PmTestClickRecord(p.CnrWindow, p.Records()[0]->Core(), Column(p, 3)));
  WinSetFocus(HWND_DESKTOP, frame_);
  tn::KeyRecord* made = p.NewRecord();
  ASSERT_NE(made, nullptr);
  PmTestPumpUntilIdle();
  EXPECT_EQ(p.SelectedRecord(), made);
  // CMA_FIRST starts the search at the top of the container, and the answer is the record that
  // carries the cursor.
  EXPECT_EQ(WinSendMsg(p.CnrWindow, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_CURSORED)),
            MPFROMP(made->Core()));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), p.CnrWindow);
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/new_record.png")));
  // Drops the commands collected so far, so that what follows comes from the Enter key alone.
  Commands().clear();
  PmTestPressKey(Qt::Key_Return);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Commands(), std::vector<USHORT>{260});
  EXPECT_EQ(p.SelectedRecord(), made);
}

// The conversion is for display only: the record keeps the bytes of the file, so that saving can
// give them back.
TEST_F(ViewsTest, TextsInAnotherSystemsCodePageShowTheirAccentsAndKeepTheirBytes) {
  struct Case {
    std::string bytes;  // as the file holds them
    std::string shown;  // UTF-8
  };
  // The first text is split after \xDF because the following "e" is a hex digit and would be taken
  // into the escape. Byte 0x80 shows as the euro sign, 0x93 and 0x94 as curly quotes. A text that
  // is valid UTF-8 is not converted a second time.
  const Case cases[] = {
      {"Gr\xFC\xDF"
       "e caf\xE9",
       "Grüße café"},
      {"5 \x80, \x93quoted\x94", "5 €, “quoted”"},  // the printable additions of 0x80..0x9F
      {"Grüße", "Grüße"},                           // UTF-8 is read as UTF-8
  };
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back("description=\"" + c.bytes + "\" user=\"" + c.bytes + "\"");
  ASSERT_TRUE(
      pm_->LoadPages(tn::PageCellDef, WriteFile("latin1.xml", KeyRingText({PageText("P", "", records)}))));
  PmTestPumpUntilIdle();
  tn::ContainerClass& p = Page(0);
  // Fatal, because the loop below indexes the records by case number.
  ASSERT_EQ(p.Records().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Shown(p, static_cast<int>(i), 1), cases[i].shown);
    EXPECT_EQ(Shown(p, static_cast<int>(i), 2), cases[i].shown);
    // The description is compared byte for byte with the file's text, before any conversion.
    EXPECT_EQ(std::string(p.Records()[i]->core.pszIcon), cases[i].bytes);
  }
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/code_page_texts.png")));
}

TEST_F(ViewsTest, ScreenshotsOfAPageInItsDetailAndIconViews) {
  LoadPage(
      *pm_,
      WriteFile(
          "shots.xml",
          KeyRingText(
              {PageText(
                   "Mail", "Mail accounts",
                   {R"(description="Web mail" user="ann" password="pw1" URL="https://mail.example" last_update="2026/01/31" expiry_date="2027/01/31")",
                    R"(description="Work" user="ann.b" password="pw2" URL="imap://work" memo="VPN first")",
                    R"(description="Old account" user="anna1999" password="pw3" ExpireCheck="FALSE")"}),
               PageText("Bank", "", {})})));
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/detail_mini_icons.png")));
  Page(0).SetView(CV_ICON | CA_DETAILSVIEWTITLES);
  PmTestPumpUntilIdle();
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("views/icon_view.png")));
  POINTL at;
  // After the change of view the third record must still have a place on screen.
  EXPECT_TRUE(PmTestRecordPoint(Page(0).CnrWindow, Page(0).Records()[2]->Core(), nullptr, &at));
}

TEST_F(ViewsTest, APageWithMoreRecordsThanSixteenBitsCanCountLoadsWhole) {
  // A 16-bit count ends at 65535 and would wrap 70000 to 4464.
  constexpr int kRecords = 70000;
  std::vector<std::string> items;
  items.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) items.push_back("description=\"r" + std::to_string(i) + "\"");
  LoadPage(*pm_, WriteFile("big.xml", KeyRingText({PageText("Big", "", items)})));
  const std::vector<tn::KeyRecord*> records = Page(0).Records();
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kRecords));
  EXPECT_STREQ(records.front()->core.pszIcon, "r0");
  // Index 65535 is the last one that 16 bits can hold, and the last record, r69999, lies beyond
  // it.
  EXPECT_STREQ(records[65535]->core.pszIcon, "r65535");
  EXPECT_STREQ(records.back()->core.pszIcon, "r69999");
}
