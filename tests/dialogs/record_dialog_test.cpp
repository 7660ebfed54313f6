// The Record Configuration dialog, worked as a person would: typing, spin buttons, the
// date buttons, OK, Cancel, Escape, closing, and files dropped on it.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "resources/command_ids.h"
#include "dialogs/record_dialog.h"
#include "dialogs_fixture.h"
#include "storage/fields.h"
#include "document/record_icon.h"
#include "runtime/datetime.h"

namespace {

using tn::RecordDialogBlock;

// Drives the modal dialog from a callback: a test fills a RecordDialogBlock, queues the callback
// with PmTestAnswerNextDialog, then calls Run, which returns only when the callback has ended the
// dialog. The queueing has to come before Run, since nothing else would answer the dialog. What
// the callback reads from the controls goes into locals, and most checks compare these and the
// block after Run. Mail supplies the starting block and records its icon in icons_, which TearDown
// empties of live handles. The table tests repeat the whole round with a fresh block for each
// case.
class RecordDialogTest : public DialogsTest {
 protected:
  // Destroys one icon per call of Mail, then lets the base fixture take down its own state.
  void TearDown() override {
    for (HPOINTER icon : icons_) WinDestroyPointer(icon);
    DialogsTest::TearDown();
  }
  // Every call makes another icon and keeps its handle in icons_, so a test may call this once per
  // case. The expiry of 2006/01/01 is the base for the date sums below, and the old LastUpdate
  // shows whether OK has stamped a new one.
  RecordDialogBlock Mail() {
    RecordDialogBlock b;
    b.IconHandle = tn::DefaultRecordIcon();
    icons_.push_back(b.IconHandle);
    b.Description = "Mail";
    b.User = "alice";
    b.Password = "s3cret!";
    b.Url = "https://mail.example.org/";
    b.SerialNumber = "SN-1";
    b.Memo = "family account";
    b.LastUpdate = "2005/12/01";
    b.ExpiryDate = "2006/01/01";
    b.HasExpiry = true;
    return b;
  }
  ULONG Run(RecordDialogBlock& b) { return tn::RunRecordDialog(client_, b); }

  // The block numbers its texts from 1 and the array from 0, so field f lands in t[f - 1]. Taken
  // before and after a run, two such arrays show whether any text changed.
  static std::array<std::string, 9> Texts(const RecordDialogBlock& b) {
    std::array<std::string, 9> t;
    for (int f = 1; f <= 9; ++f) t[f - 1] = b.Text(f);
    return t;
  }
  // Gives year, month, day in that order, although the dialog's tab order runs day, month, year.
  static std::vector<LONG> SpinDate(HWND dlg) {
    std::vector<LONG> date;
    for (ULONG id : {tn::YearSpin, tn::MonthSpin, tn::DaySpin}) {
      LONG v = 0;
      // A buffer length of 0 asks the spin button for a number instead of text, and
      // SPBQ_DONOTUPDATE keeps the query from rewriting the field that is being tested.
      WinSendDlgItemMsg(dlg, id, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
      date.push_back(v);
    }
    return date;
  }
  // Replaces the whole text instead of adding to it: "bob" typed over "alice" comes back as "bob".
  static void Type(HWND dlg, ULONG id, const std::string& text) {
    PmTestSetText(WinWindowFromID(dlg, id), text);
  }

  std::vector<HPOINTER> icons_;
};

// One pass through the ordinary path: the fields are read before anything is touched, then the
// date is stepped, the user changed and expiry switched off. The untouched password has to come
// back unchanged beside the edited user.
TEST_F(RecordDialogTest, ShowsTheBlockStepsTheDateAndReturnsWhatWasTyped) {
  RecordDialogBlock b = Mail();
  std::map<ULONG, std::string> shown;
  LONG upper = 0, lower = 0;
  HWND focus = 0, first = 0;
  std::vector<LONG> date;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    focus = WinQueryFocus(HWND_DESKTOP);
    first = WinWindowFromID(dlg, tn::DescriptionField);
    for (ULONG id : {tn::DescriptionField, tn::UserField, tn::PasswordField, tn::SerialNumberField,
                     tn::UrlField, tn::MemoField})
      shown[id] = ItemText(dlg, id);
    WinSendDlgItemMsg(dlg, tn::YearSpin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    // Two steps cross a month end: 2006/01/01 plus 30 days is 2006/01/31, and 30 more pass the 28
    // days of February to reach 2006/03/02.
    Press(dlg, tn::Plus30Button);
    Press(dlg, tn::Plus30Button);
    date = SpinDate(dlg);
    Type(dlg, tn::UserField, "bob");
    // The box starts unchecked because the block has an expiry, so one press turns expiry off. The
    // stepped date is still returned; only HasExpiry tells that it does not count.
    Press(dlg, tn::NoExpiryCheck);
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(b), 1u);
  EXPECT_EQ(focus, first);
  EXPECT_EQ(shown[tn::DescriptionField], "Mail");
  EXPECT_EQ(shown[tn::UserField], "alice");
  EXPECT_EQ(shown[tn::PasswordField], "s3cret!");  // in the clear
  EXPECT_EQ(shown[tn::SerialNumberField], "SN-1");
  EXPECT_EQ(shown[tn::UrlField], "https://mail.example.org/");
  EXPECT_EQ(shown[tn::MemoField], "family account");
  EXPECT_EQ(lower, 2000);
  EXPECT_EQ(upper, 2099);
  EXPECT_EQ(date, (std::vector<LONG>{2006, 3, 2}));
  EXPECT_EQ(b.User, "bob");
  EXPECT_EQ(b.Password, "s3cret!");
  EXPECT_EQ(b.ExpiryDate, "2006/03/02");
  EXPECT_EQ(b.LastUpdate, tn::TodayText());
  EXPECT_FALSE(b.HasExpiry);
}

TEST_F(RecordDialogTest, TabGoesThroughTheFieldsAsTheyStandOnTheDialog) {
  RecordDialogBlock b = Mail();
  std::vector<ULONG> order;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND) {
    // Each turn notes the focus before it presses Tab, so the first entry is the field focused on
    // opening. Eleven turns match the eleven entries of the wanted list; a new tab stop needs both
    // changed.
    for (int i = 0; i < 11; ++i) {
      order.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
      PmTestPressKey(Qt::Key_Tab);
    }
    // Ends the dialog from wherever the last Tab has put the focus, hence the result 0.
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(Run(b), 0u);
  const std::vector<ULONG> want = {
      tn::DescriptionField, tn::UserField, tn::PasswordField, tn::ids::RecGenerateButton, tn::SerialNumberField,
      tn::UrlField,         tn::MemoField, tn::DaySpin,       tn::MonthSpin,              tn::YearSpin,
      tn::NoExpiryCheck};
  EXPECT_EQ(order, want);
}

// Uses longer texts than Mail's so that the picture shows how full fields look. Only the success
// of the grab is checked, not the picture's content.
TEST_F(RecordDialogTest, RealisticRecordScreenshot) {
  RecordDialogBlock b = Mail();
  b.Description = "Fastmail (family plan)";
  b.User = "alice.martin@fastmail.com";
  b.Password = "tulip-Anchor-93-quiet";
  b.Url = "https://www.fastmail.com/login/";
  b.SerialNumber = "FM-2291-7731-0042";
  b.Memo = "Renews every March; recovery codes in the safe";
  b.ExpiryDate = "2027/03/15";
  bool grabbed = false;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    // The picture has to be taken before Cancel, while the dialog still has a window.
    grabbed = PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_record.png"));
    Press(dlg, DID_CANCEL);
  });
  EXPECT_EQ(Run(b), 0u);
  EXPECT_TRUE(grabbed);
}

TEST_F(RecordDialogTest, TakesTypedDatesAndEndsAsThePersonChose) {
  const std::string today = tn::TodayText();
  struct Case {
    const char* what;
    const char* expiry;  // the block's
    bool hasExpiry;
    // Works the controls and must also end the dialog, by OK, Enter, Cancel, Escape or closing;
    // the loop below adds no closing press of its own.
    std::function<void(HWND)> act;
    ULONG result;
    const char* returned;  // the block's expiry afterwards; null: today
    bool hasExpiryAfter;
  };
  auto ok = [](HWND dlg) { Press(dlg, DID_OK); };
  auto day = [](const char* d) {
    // The pointer d is captured by value, which is enough because the callers pass string literals
    // that outlive the lambda.
    return [d](HWND dlg) {
      Type(dlg, tn::DaySpin, d);
      Press(dlg, DID_OK);
    };
  };
  const Case cases[] = {
      {"typed day, month and year", "2006/01/01", true,
       [](HWND dlg) {
         Type(dlg, tn::DaySpin, "15");
         Type(dlg, tn::MonthSpin, "7");
         Type(dlg, tn::YearSpin, "2010");
         Press(dlg, DID_OK);
       },
       1, "2010/07/15", true},
      {"a day typed, then Enter in its spin button", "2006/01/01", true,
       [](HWND dlg) {
         Type(dlg, tn::DaySpin, "20");
         // Enter goes straight to the spin button, with no change of focus after the typing, so
         // the typed 20 must be taken even though the field was never left.
         PmTestPressKey(Qt::Key_Return, 0, WinWindowFromID(dlg, tn::DaySpin));
       },
       1, "2006/01/20", true},
      {"the spin arrows", "2006/01/01", true,
       [](HWND dlg) {
         // Two steps up take the month from 1 to 3 and one step down takes the year from 2006 to
         // 2005; the day stays 1, which gives 2005/03/01.
         PmTestSpin(WinWindowFromID(dlg, tn::MonthSpin), 2);
         PmTestSpin(WinWindowFromID(dlg, tn::YearSpin), -1);
         Press(dlg, DID_OK);
       },
       1, "2005/03/01", true},
      {"31 in April becomes April's last day", "2010/04/10", true, day("31"), 1, "2010/04/30", true},
      {"29 February outside a leap year becomes the 28th", "2011/02/10", true, day("29"), 1, "2011/02/28",
       true},
      {"29 February in a leap year", "2012/02/10", true, day("29"), 1, "2012/02/29", true},
      {"-30 then +30 days from a blank date starts at today", " ", true,
       [](HWND dlg) {
         // The two steps cancel out, so the result equals the starting date, and that is today
         // because a blank text holds no date to start from.
         Press(dlg, tn::Minus30Button);
         Press(dlg, tn::Plus30Button);
         PmTestPressKey(Qt::Key_Return, 0, WinWindowFromID(dlg, tn::DescriptionField));  // the default button
       },
       1, nullptr, true},
      {"Today then OK", "----", true,
       [](HWND dlg) {
         // Moves the date away first. The text "----" already starts at today, so without this
         // step the case would pass even if the Today button did nothing.
         Press(dlg, tn::Plus30Button);
         Press(dlg, tn::TodayButton);
         Press(dlg, DID_OK);
       },
       1, nullptr, true},
      {"an expiry text that is no date starts at today", "next spring", true, ok, 1, nullptr, true},
      {"a record without expiry keeps none and returns the date shown", "2006/01/01", false, ok, 1,
       "2006/01/01", false},
      {"No Expiry unchecked", "2006/01/01", false,
       [](HWND dlg) {
         // With HasExpiry false the box starts checked, and this press clears it; the date itself
         // stays 2006/01/01.
         Press(dlg, tn::NoExpiryCheck);
         Press(dlg, DID_OK);
       },
       1, "2006/01/01", true},
      {"a date after 2032 stays", "2040/05/05", true, ok, 1, "2040/05/05", true},
      {"a date after 2099 stays", "2150/01/31", true, ok, 1, "2150/01/31", true},
      {"a date before 2000 stays", "1999/12/31", true, ok, 1, "1999/12/31", true},
      {"Cancel", "2006/01/01", true,
       [](HWND dlg) {
         // Changes a text and the date before cancelling, so that there is something to discard.
         Type(dlg, tn::DescriptionField, "changed");
         Press(dlg, tn::Plus30Button);
         Press(dlg, DID_CANCEL);
       },
       0, "2006/01/01", true},
      {"Escape", "2006/01/01", true, [](HWND) { PmTestPressKey(Qt::Key_Escape); }, 0, "2006/01/01", true},
      {"closed", "2006/01/01", true, [](HWND dlg) { PmTestWidgetOf(dlg)->close(); }, 0, "2006/01/01", true},
  };
  for (const Case& c : cases) {
    RecordDialogBlock b = Mail();
    b.ExpiryDate = c.expiry;
    b.HasExpiry = c.hasExpiry;
    // Taken after the case's expiry is set, so an abandoned run is compared with exactly what it
    // was given.
    const auto before = Texts(b);
    PmTestAnswerNextDialog(tn::RecordDialogId, c.act);
    EXPECT_EQ(Run(b), c.result) << c.what;
    EXPECT_EQ(b.ExpiryDate, c.returned ? c.returned : today) << c.what;
    EXPECT_EQ(b.HasExpiry, c.hasExpiryAfter) << c.what;
    // LastUpdate moves to today on OK alone; after the other endings all nine texts must be equal
    // to the earlier copy.
    if (c.result == 1) {
      EXPECT_EQ(b.LastUpdate, today) << c.what;
      EXPECT_EQ(b.Description, "Mail") << c.what;
    } else {
      EXPECT_EQ(Texts(b), before) << c.what;  // the block is left as it was
    }
    // The modal dialog disables its owner while it runs. Whichever way it ended, the frame has to
    // take input again, or the program would be stuck.
    EXPECT_TRUE(WinIsWindowEnabled(frame_)) << c.what;
  }
}

// A step whose target year lies outside the spin button's limits leaves the date alone instead of
// clamping it. The limits are 2000 to 2099, widened just far enough to hold the block's own year.
TEST_F(RecordDialogTest, ThirtyDayStepsLandOnlyOnDatesTheSpinsCanShow) {
  struct Case {
    const char* expiry;
    int plus;  // presses of "+30 days" (negative: "-30 days")
    std::vector<LONG> shown;
    LONG lower, upper;  // the year spin's limits
  };
  // The refused steps would have reached 2100/01/19, 1999/12/16 and 1998/12/11. The year 1999 is
  // allowed when the block starts there, as in 1999/12/31 less 30 days, but not when it starts in
  // 2000. The widening works upwards too: 2150/01/31 plus 30 days is 2150/03/02.
  const Case cases[] = {
      {"2099/11/15", 1, {2099, 12, 15}, 2000, 2099},
      {"2099/12/20", 1, {2099, 12, 20}, 2000, 2099},  // 2100 is past the last year offered
      {"2000/01/15", -1, {2000, 1, 15}, 2000, 2099},
      {"2150/01/31", 1, {2150, 3, 2}, 2000, 2150},
      {"1999/12/31", -1, {1999, 12, 1}, 1999, 2099},
      {"1999/01/10", -1, {1999, 1, 10}, 1999, 2099},
  };
  for (const Case& c : cases) {
    RecordDialogBlock b = Mail();
    b.ExpiryDate = c.expiry;
    std::vector<LONG> shown;
    LONG upper = 0, lower = 0;
    PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
      // The sign of plus picks the button and its size the number of presses.
      for (int i = 0; i < std::abs(c.plus); ++i)
        Press(dlg, c.plus > 0 ? tn::Plus30Button : tn::Minus30Button);
      shown = SpinDate(dlg);
      WinSendDlgItemMsg(dlg, tn::YearSpin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
      Press(dlg, DID_OK);
    });
    EXPECT_EQ(Run(b), 1u) << c.expiry;
    EXPECT_EQ(shown, c.shown) << c.expiry;
    EXPECT_EQ(lower, c.lower) << c.expiry;
    EXPECT_EQ(upper, c.upper) << c.expiry;
    // Builds the block's text form from the expected numbers, padded with zeros: {2150, 3, 2}
    // becomes "2150/03/02". The returned text is thus held to the same date as the spin buttons.
    char want[40];
    std::snprintf(want, sizeof want, "%04ld/%02ld/%02ld", long(c.shown[0]), long(c.shown[1]),
                  long(c.shown[2]));
    EXPECT_EQ(b.ExpiryDate, want) << c.expiry;
  }
}

// Two rules are at work. A text that is not edited comes back with its original bytes, even where
// they are not valid UTF-8. The memo accepts typing up to 4095 bytes, or up to its original length
// if that is greater, so a long memo is neither cut nor extended.
TEST_F(RecordDialogTest, TextsComeBackWholeAndByteForByteUnlessTheyAreEdited) {
  const std::string longMemo(5000, 'm');
  const std::string latin1 = "Caf\xE9 cr\xE8me";  // not UTF-8
  struct Case {
    const char* what;
    // field names the text in the block and item the control that shows it; both must mean the
    // same text, since the loop fills one and edits the other.
    std::int32_t field;
    ULONG item;
    std::string in;
    // Null leaves the text alone.
    std::function<void(HWND)> act;  // on the field
    std::string out;
  };
  const Case cases[] = {
      {"a memo of 5000 bytes, left alone", tn::FieldMemo, tn::MemoField, longMemo, nullptr, longMemo},
      {"a memo of 5000 bytes, shortened by one", tn::FieldMemo, tn::MemoField, longMemo,
       [](HWND f) {
         // The click gives the memo the focus near its top left corner, wherever the text ends;
         // the next key then moves the cursor to the end.
         PmTestClick(f, 4, 4);
         PmTestPressKey(Qt::Key_End, Qt::ControlModifier, f);  // the memo's end, past its wrapped lines
         PmTestPressKey(Qt::Key_Backspace, 0, f);
       },
       std::string(4999, 'm')},
      {"a memo of 5000 bytes takes no more", tn::FieldMemo, tn::MemoField, longMemo,
       [](HWND f) {
         PmTestClick(f, 4, 4);
         PmTestPressKey(Qt::Key_End, Qt::ControlModifier, f);  // the memo's end, past its wrapped lines
         // The memo is already at its limit of 5000, so the key must be refused and the text stay
         // as it was.
         PmTestTypeText("x", f);
       },
       longMemo},
      {"4095 bytes take no more", tn::FieldMemo, tn::MemoField, std::string(4095, 'm'),
       [](HWND f) {
         PmTestClick(f, 4, 4);
         PmTestPressKey(Qt::Key_End, Qt::ControlModifier, f);  // the memo's end, past its wrapped lines
         PmTestTypeText("x", f);
       },
       std::string(4095, 'm')},
      {"a short memo grows past 4000", tn::FieldMemo, tn::MemoField, std::string(4000, 'm'),
       [](HWND f) {
         PmTestClick(f, 4, 4);
         PmTestPressKey(Qt::Key_End, Qt::ControlModifier, f);  // the memo's end, past its wrapped lines
         // 4000 bytes and three more make 4003, still below 4095, so all three keys are taken.
         PmTestTypeText("xyz", f);
       },
       std::string(4000, 'm') + "xyz"},
      {"a description that is not UTF-8, left alone", tn::FieldDescription, tn::DescriptionField, latin1,
       nullptr, latin1},
      {"a password that is not UTF-8, left alone", tn::FieldPassword, tn::PasswordField, "p\xFF\xFEw",
       nullptr, "p\xFF\xFEw"},
      {"a user that is not UTF-8, typed over", tn::FieldUser, tn::UserField, latin1,
       [](HWND f) { PmTestSetText(f, "caf\xC3\xA9"); }, "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    RecordDialogBlock b = Mail();
    b.Text(c.field) = c.in;
    PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
      // Calling an empty std::function would throw, so the cases without an action skip this step.
      if (c.act) c.act(WinWindowFromID(dlg, c.item));
      Press(dlg, DID_OK);
    });
    EXPECT_EQ(Run(b), 1u) << c.what;
    EXPECT_EQ(b.Text(c.field).size(), c.out.size()) << c.what;
    // Compared as a bool, so a failure names the case and, from the line above, the two sizes,
    // without printing thousands of bytes.
    EXPECT_TRUE(b.Text(c.field) == c.out) << c.what;
  }
}

TEST_F(RecordDialogTest, AnIconFileDroppedOnTheDialogBecomesItsIconPathAsWritten) {
  const std::string key = Path("icons/key.ico");
  const std::string shield = Path("icons/Shield.ICO");
  {
    // Writes a real icon under an upper-case extension. The format is given as "ICO" explicitly,
    // and a failed save stops the test before any case relies on the file.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(shield), "ICO"));
  }
  struct Case {
    const char* what;
    ULONG on;  // the window the files land on
    // Drops in the window's corner, which for the group box is a place beside the icon.
    bool corner;
    std::vector<std::string> files;
    bool accepted;
    std::string iconPath;  // afterwards
    bool iconChanges;
  };
  // Acceptance, path and icon are separate outcomes. A text file or a missing icon file is
  // accepted and its path kept, while the icon stays. A name without a folder is accepted as a
  // drag but yields no path. Outside the group box the drag is refused altogether.
  const Case cases[] = {
      {"on the icon box", tn::IconBox, false, {key}, true, key, true},
      {"inside the group box, beside the icon", tn::IconDropGroup, true, {key}, true, key, true},
      {"an upper-case extension", tn::IconBox, false, {shield}, true, shield, true},
      {"two files: the first counts", tn::IconBox, false, {key, Path("tool.sh")}, true, key, true},
      {"a file that is no icon",
       tn::IconBox,
       false,
       {Path("icons/notes.txt")},
       true,
       Path("icons/notes.txt"),
       false},
      {"an icon file that does not load",
       tn::IconBox,
       false,
       {Path("icons/gone.ico")},
       true,
       Path("icons/gone.ico"),
       false},
      {"on a field outside the group box", tn::UserField, false, {key}, false, "", false},
      {"a name without a folder", tn::IconBox, false, {"key.ico"}, true, "", false},
  };
  for (const Case& c : cases) {
    RecordDialogBlock b = Mail();
    PmTestDropResult r;
    HPOINTER before = 0, after = 0;
    std::vector<HPOINTER> set;
    // Drops the records of earlier cases, so that the count checked below belongs to this drop
    // alone.
    PmTestForgetConversations();
    PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
      before = Shown(dlg, tn::IconBox);
      // Watches the icon box only from here on, so the icon set while the dialog opened is not
      // counted.
      PmTestSpy spy({WinWindowFromID(dlg, tn::IconBox)});
      r = DropOn(dlg, c.on, c.files, c.corner);
      for (const PmTestMsg& m : spy.Take({SM_SETHANDLE}))
        set.push_back(static_cast<HPOINTER>(reinterpret_cast<uintptr_t>(m.mp1)));
      after = Shown(dlg, tn::IconBox);
      // True for the first case alone, so the picture is written once and not overwritten by later
      // cases.
      if (c.files.size() == 1 && c.on == tn::IconBox && c.iconChanges && c.files[0] == key) {
        EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_record_dropped.png")));
      }
      Press(dlg, DID_OK);
    });
    EXPECT_EQ(Run(b), 1u) << c.what;
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    EXPECT_EQ(b.IconPath, c.iconPath) << c.what;
    EXPECT_EQ(after != before, c.iconChanges) << c.what;
    if (c.iconChanges) {
      ASSERT_EQ(set.size(), 2u) << c.what;  // the default program icon, then the file's
      EXPECT_EQ(set[1], after) << c.what;
      // The path as written finds the icon again, as the next load will.
      HPOINTER again = 0;
      // This load makes an icon of its own, which has to be freed here.
      EXPECT_TRUE(tn::LoadRecordIcon(b.IconPath.c_str(), again)) << c.what;
      WinFreeFileIcon(again);
    } else {
      EXPECT_TRUE(set.empty()) << c.what;
    }
    // A refused drag never reaches the end of a conversation. An accepted one ends exactly once,
    // with failure reported to the source when no path came out of it.
    ASSERT_EQ(PmTestEndedConversations().size(), c.accepted ? 1u : 0u) << c.what;
    if (c.accepted) {
      EXPECT_EQ(PmTestEndedConversations()[0].second,
                static_cast<ULONG>(c.iconPath.empty() ? DMFL_TARGETFAIL : DMFL_TARGETSUCCESSFUL))
          << c.what;
    }
  }
}

// The folder here is the root, whose name is already a slash; joining it to the file name with
// another would give "//key.ico". The icon need not load, since the path is kept either way.
TEST_F(RecordDialogTest, AFolderEndingWithASlashGetsNoSecondOne) {
  RecordDialogBlock b = Mail();
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    DropOn(dlg, tn::IconBox, {"/key.ico"});
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(b), 1u);
  EXPECT_EQ(b.IconPath, "/key.ico");
}

// What a person copies out of the Password field reaches the clipboard marked as a
// password, so that clipboard managers keep it out of their history; the other fields'
// texts are ordinary.
TEST_F(RecordDialogTest, OnlyThePasswordIsCopiedAsASecret) {
  RecordDialogBlock b = Mail();
  std::map<ULONG, std::pair<std::string, QByteArray>> copied;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    for (ULONG id : {tn::UserField, tn::PasswordField}) {
      HWND field = WinWindowFromID(dlg, id);
      PmTestPressButton(field);  // a click into the field
      // Selects the whole text and copies it by keyboard, as a person would.
      PmTestPressKey(Qt::Key_A, Qt::ControlModifier, field);
      PmTestPressKey(Qt::Key_C, Qt::ControlModifier, field);
      // Lets pending events run, so that the clipboard holds this copy before it is read.
      PmTestPumpUntilIdle();
      const QMimeData* data = QApplication::clipboard()->mimeData();
      copied[id] = {PmTestClipboardText(),
                    data ? data->data(QStringLiteral("x-kde-passwordManagerHint")) : QByteArray("<none>")};
    }
    Press(dlg, DID_CANCEL);
  });
  EXPECT_EQ(Run(b), 0u);
  EXPECT_EQ(copied[tn::UserField], (std::pair<std::string, QByteArray>{"alice", QByteArray()}));
  EXPECT_EQ(copied[tn::PasswordField], (std::pair<std::string, QByteArray>{"s3cret!", QByteArray("secret")}));
}

// The dropped path reaches the block without OK and survives Cancel, while the memo typed after it
// is discarded.
TEST_F(RecordDialogTest, CancelAfterADropKeepsTheDroppedPathOnly) {
  RecordDialogBlock b = Mail();
  const auto before = Texts(b);
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    DropOn(dlg, tn::IconBox, {Path("icons/key.ico")});
    Type(dlg, tn::MemoField, "changed");
    Press(dlg, DID_CANCEL);
  });
  EXPECT_EQ(Run(b), 0u);
  auto want = before;
  // Index 0 is text number 1, the icon path; the other eight must be unchanged.
  want[0] = Path("icons/key.ico");
  EXPECT_EQ(Texts(b), want);
}

}  // namespace

namespace {

TEST_F(RecordDialogTest, BrowseChoosesTheIconFileAsADropDoes) {
  RecordDialogBlock b = Mail();
  // Forgets file dialogs of earlier tests, so that exactly one is counted at the end.
  PmTestClearFileDialogs();
  // Queued before Run because the Browse button opens the file dialog from within the record
  // dialog's callback.
  PmTestAnswerNextFileDialog(Path("icons/key.ico"));
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    PmTestPressButton(WinWindowFromID(dlg, tn::ids::BrowseIconButton));
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_record_browsed.png")));
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(Run(b), 1u);
  EXPECT_EQ(b.IconPath, Path("icons/key.ico"));
  ASSERT_EQ(PmTestFileDialogs().size(), 1u);
  EXPECT_EQ(PmTestFileDialogs()[0].title, "Choose the Record's Icon");
}

}  // namespace

namespace {

TEST_F(RecordDialogTest, TheMemoTakesSeveralLinesAndKeepsTheirBreaks) {
  RecordDialogBlock b = Mail();
  b.Memo = "PIN in the safe\nTAN by mail";
  std::string shown;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    HWND memo = WinWindowFromID(dlg, tn::MemoField);
    char text[128] = "";
    WinQueryWindowText(memo, sizeof text, text);
    shown = text;
    // Enter in the memo starts a line; it does not end the dialog.
    WinSetFocus(HWND_DESKTOP, memo);
    // No window is named, so these keys go to whichever has the focus; that is why the memo is
    // focused first. Ctrl+End keeps the new line from splitting the existing text.
    PmTestPressKey(Qt::Key_End, Qt::ControlModifier);
    PmTestPressKey(Qt::Key_Return);
    PmTestTypeText("Bank 3");
    // Ends the dialog through the button, because Enter would only add another line here.
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(Run(b), 1u);
  EXPECT_EQ(shown, "PIN in the safe\nTAN by mail");
  EXPECT_EQ(b.Memo, "PIN in the safe\nTAN by mail\nBank 3");
}

}  // namespace
