// The record and page dialogs as the program applies them: what OK takes over, what Cancel
// leaves alone, new records under the expired filter, and every sort command.
#include <QImage>

#include "resources/command_ids.h"
#include "e2e_fixture.h"
#include "runtime/datetime.h"
#include "xml_oracle.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

class DialogJourney : public ProgramRun {
 protected:
  // An icon file the record dialog and the key ring accept.
  std::string IconFile(const std::string& name, QColor colour) const {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(QString::fromStdString(Path(name)), "ICO"));
    return Path(name);
  }
  // Files dropped from outside onto the middle of a dialog's control.
  static void DropOn(HWND dlg, ULONG id, const std::string& file) {
    HWND on = WinWindowFromID(dlg, id);
    SWP s{};
    WinQueryWindowPos(on, &s);
    EXPECT_TRUE(PmTestDropFiles(on, s.cx / 2, s.cy / 2, {file}).dropped);
  }
  static void Configure(std::size_t page, const std::string& description, std::function<void(HWND)> answer) {
    PmTestAnswerNextDialog(RecordDialogId, std::move(answer));
    Select(page, description);
    Press(260);
  }
};

TEST_F(DialogJourney, CancelInTheRecordDialogChangesNothing) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const std::string icon = IconFile("key.ico", QColor(200, 160, 0));
  int rc = Run({"family.xml"}, [&] {
    const KeyRecord* before = Record(Page(0), "Work mail");
    ASSERT_NE(before, nullptr);
    const std::string lastUpdate = before->LastUpdate, memo = before->Memo;
    const std::string iconPath = before->IconPath ? before->IconPath : "";
    const HPOINTER iconShown = before->core.hptrIcon;
    Configure(0, "Work mail", [&](HWND dlg) {
      DropOn(dlg, IconBox, icon);
      PmTestSetText(WinWindowFromID(dlg, MemoField), "changed");
      PmTestPressButton(WinWindowFromID(dlg, NoExpiryCheck));
      PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
    });
    const KeyRecord* after = Record(Page(0), "Work mail");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->LastUpdate, lastUpdate);  // not today
    EXPECT_EQ(after->Memo, memo);
    EXPECT_EQ(after->core.hptrIcon, iconShown);
    EXPECT_EQ(after->IconPath ? std::string(after->IconPath) : "", iconPath);
    EXPECT_EQ(after->ExpireCheck, 1);
  });
  EXPECT_EQ(rc, 0);
}

// OK takes what the dialog shows: today as the last update of a record last changed long
// ago, and "No Expiry" as the record's expiry check, both ways.
TEST_F(DialogJourney, OkStampsTodayAndTakesNoExpiryAsShown) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  const struct {
    std::size_t page;
    const char* description;
    bool pressNoExpiry;
    LONG expireCheck;
  } cases[] = {
      {0, "Work mail", true, 0},      // checked with expiry: none from now on
      {1, "Savings bank", true, 1},   // unchecked without: expires again
      {0, "Post office", false, 1},   // left alone: as it was
  };
  int rc = Run({"family.xml"}, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.description);
      Configure(c.page, c.description, [&](HWND dlg) {
        if (c.pressNoExpiry) PmTestPressButton(WinWindowFromID(dlg, NoExpiryCheck));
        PmTestPressButton(WinWindowFromID(dlg, DID_OK));
      });
      const KeyRecord* record = Record(Page(c.page), c.description);
      ASSERT_NE(record, nullptr);
      EXPECT_STREQ(record->LastUpdate, TodayText().c_str());
      EXPECT_EQ(record->ExpireCheck, c.expireCheck);
    }
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  const std::string saved = FileText(Path("family.xml"));
  EXPECT_EQ(XmlValues(saved, "//Item[@ExpireCheck='FALSE']/@description"), Strings{"Work mail"});
  EXPECT_EQ(XmlValues(saved, "//Item[@description='Savings bank']/@last_update"), Strings{TodayText()});
}

// The page dialog works on a copy: Cancel leaves the page's columns and program as they
// were, OK takes a program dropped on the dialog.
TEST_F(DialogJourney, ThePageDialogAppliesOnlyOnOk) {
  const std::string script = Path("open-url");
  WriteFile(script, "#!/bin/sh\n");
  fs::permissions(script, fs::perms::owner_all);
  const std::string other = Path("other-browser");
  WriteFile(other, "#!/bin/sh\n");
  fs::permissions(other, fs::perms::owner_all);
  WriteFile(Path("family.xml"), FamilyKeyRing(script));
  int rc = Run({"family.xml"}, [&] {
    const ColumnLayout columns = Page(0)->Columns;
    PmTestAnswerNextDialog(PageDialogId, [&](HWND dlg) {
      PmTestPickListItem(WinWindowFromID(dlg, ColumnList), 2);
      PmTestPressButton(WinWindowFromID(dlg, ColumnUpButton));
      PmTestPressButton(WinWindowFromID(dlg, ColumnDisplayButton));
      DropOn(dlg, ProgramBox, other);
      PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
    });
    Press(261);
    EXPECT_EQ(Page(0)->Columns, columns);
    EXPECT_EQ(Page(0)->Application, script);

    PmTestAnswerNextDialog(PageDialogId, [&](HWND dlg) {
      DropOn(dlg, ProgramBox, other);
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    Press(261);
    EXPECT_EQ(Page(0)->Columns, columns);
    EXPECT_EQ(Page(0)->Application, other);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(XmlValues(FileText(Path("family.xml")), "//Page[@name='Mail']/Style/@Application"), Strings{other});
}

// A new record expires today, so the expired filter shows it with the work mail.
TEST_F(DialogJourney, ANewRecordIsUnderTheExpiryCheck) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    Press(262);
    POINTL where;
    for (const auto& [description, shown] :
         {std::pair<const char*, bool>{"New Record", true}, {"Work mail", true}, {"Post office", false}})
      EXPECT_EQ(PmTestRecordPoint(Page(0)->CnrWindow, Record(Page(0), description)->Core(), nullptr, &where),
                shown)
          << description;
  });
  EXPECT_EQ(rc, 0);
}

// Each sort, from the menu bar and from the pop-up menu, orders by its own field: every
// field puts the three records in another order.
TEST_F(DialogJourney, EverySortOrdersByItsField) {
  const std::string a = IconFile("a.ico", Qt::red), b = IconFile("b.ico", Qt::green), c = IconFile("c.ico", Qt::blue);
  const auto item = [](const std::string& icon, const char* description, const char* user, const char* url,
                       const char* serial, const char* updated) {
    return "    <Item icon=\"" + icon + "\" description=\"" + description + "\" user=\"" + user +
           "\" password=\"pw\" URL=\"" + url + "\" serial_number=\"" + serial + "\" memo=\"----\" last_update=\"" +
           updated + "\" expiry_date=\"2099/01/01\"/>\n";
  };
  // Written in the last update's order, which the first sort must change.
  WriteFile(Path("sorts.xml"), "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Sorts\" info=\"\">\n" +
                                   DefaultStyle("") + item(c, "Bravo", "u-c", "url-b", "sn-a", "2026/01/01") +
                                   item(b, "Charlie", "u-a", "url-a", "sn-c", "2026/02/01") +
                                   item(a, "Alpha", "u-b", "url-c", "sn-b", "2026/03/01") +
                                   "  </Page>\n</TresnikData>\n");
  const struct {
    USHORT menuItem, popupItem;
    const char* field;
    Strings order;
  } sorts[] = {
      {430, 442, "icon", {"Alpha", "Charlie", "Bravo"}},
      {431, 443, "description", {"Alpha", "Bravo", "Charlie"}},
      {432, 444, "user", {"Charlie", "Alpha", "Bravo"}},
      {433, 445, "URL", {"Charlie", "Bravo", "Alpha"}},
      {434, 446, "serial number", {"Bravo", "Alpha", "Charlie"}},
      {435, 447, "last update", {"Bravo", "Charlie", "Alpha"}},
  };
  int rc = Run({"sorts.xml"}, [&] {
    ASSERT_EQ(Descriptions(Page(0)), (Strings{"Bravo", "Charlie", "Alpha"}));
    for (const auto& s : sorts) {
      SCOPED_TRACE(s.field);
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), s.menuItem));
      EXPECT_EQ(Descriptions(Page(0)), s.order) << "menu bar";
    }
    for (const auto& s : sorts) {
      SCOPED_TRACE(s.field);
      ASSERT_TRUE(PmTestClickRecord(Page(0)->CnrWindow, Page(0)->Records()[0]->Core(), nullptr, 2));
      HWND popup = PmTestShownPopupMenu();
      ASSERT_NE(popup, 0u);
      ASSERT_TRUE(PmTestChooseMenuItem(popup, s.popupItem));
      PmTestPumpUntilIdle();
      EXPECT_EQ(Descriptions(Page(0)), s.order) << "pop-up menu";
    }
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tn::e2e
