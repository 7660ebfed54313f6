// The Page Configuration dialog, worked as a person would: the column list and its three
// buttons, typing, OK and Cancel, and programs dropped on it.
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "resources/command_ids.h"
#include "dialogs/page_dialog.h"
#include "dialogs_fixture.h"
#include "storage/fields.h"

namespace {

using tn::PageDialogBlock;

// What the list asked its owner to draw.
struct Drawn {
  LONG item;
  // Top minus bottom, because y grows upwards in window coordinates here.
  LONG height;
  // True for any non-zero item state.
  bool selected;
};
// A window procedure is a plain function without access to the fixture, so the record is global.
// It grows until the next SetUp empties it.
std::vector<Drawn> g_drawn;
// The procedure that WatchDrawing hands its messages on to. There is one slot, so one dialog can
// be watched at a time, and WatchDrawingOf must fill it before a message arrives.
PFNWP g_dialogProc = nullptr;

// Notes each draw request and then passes every message on unchanged, so the dialog still draws
// its items and works as usual while it is watched.
MRESULT EXPENTRY WatchDrawing(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DRAWITEM) {
    const auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
    g_drawn.push_back({item->idItem, item->rclItem.yTop - item->rclItem.yBottom, item->fsState != 0});
  }
  return g_dialogProc(hwnd, msg, mp1, mp2);
}

// Mail builds a block, Run shows it, and the helpers read or work the column list from inside the
// queued script. The list leaves out the first two of the nine columns, so list item i stands for
// Columns[i + 2]: item 0 is "User" in Columns[2], item 6 is "Expiry Date" in Columns[8]. The
// fixture owns the icons that Mail loads; an icon the dialog puts in their place belongs to the
// test.
class PageDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The record is global and would otherwise carry drawings over from the test before.
    g_drawn.clear();
  }
  void TearDown() override {
    // Done before the base class clears the resources that these icons were loaded from.
    for (HPOINTER icon : icons_) WinDestroyPointer(icon);
    DialogsTest::TearDown();
  }
  PageDialogBlock Mail() {
    PageDialogBlock b;
    b.PageName = "Mail";
    b.PageInfo = "Mail accounts of the family";
    b.AppIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, tn::DefaultProgramIconId);
    // Kept here as well as in the block, because a test may end with another icon in the block and
    // this one must still be destroyed.
    icons_.push_back(b.AppIcon);
    // Serial number and memo hidden.
    for (int p = 1; p <= 9; ++p)
      b.Columns[p - 1] = tn::ColumnSlot{p, static_cast<std::uint8_t>(p != 6 && p != 7)};
    return b;
  }
  ULONG Run(PageDialogBlock& b) { return tn::RunPageDialog(client_, b); }

  static LONG Selected(HWND dlg) {
    // The reply holds the index as 16 unsigned bits. The cast to SHORT restores the sign, so that
    // "no selection" compares equal to LIT_NONE rather than to 65535.
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dlg, tn::ColumnList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  }
  static std::vector<std::string> ListTexts(HWND dlg) {
    std::vector<std::string> out;
    const LONG n = SHORT1FROMMR(WinSendDlgItemMsg(dlg, tn::ColumnList, LM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i) {
      char buf[64] = "";
      // The first parameter packs the item index with the buffer size, so a title longer than 63
      // characters would come back cut.
      WinSendDlgItemMsg(dlg, tn::ColumnList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
      out.emplace_back(buf);
    }
    return out;
  }
  static void Pick(HWND dlg, LONG item) { PmTestPickListItem(WinWindowFromID(dlg, tn::ColumnList), item); }
  // Watches WM_DRAWITEM at the dialog from now on.
  static void WatchDrawingOf(HWND dlg) { g_dialogProc = WinSubclassWindow(dlg, WatchDrawing); }

  std::vector<HPOINTER> icons_;
};

// Moving a column exchanges the ids of two neighbouring positions, while the Displayed flags stay
// where they are.
TEST_F(PageDialogTest, MovesColumnsAndTheirCheckMarksStayWithThePositions) {
  PageDialogBlock b = Mail();
  std::vector<std::string> initial, moved;
  // -9 is neither an item index nor LIT_NONE, so a value the script never set cannot pass for a
  // real answer.
  LONG selAfterDown = -9, selAfterUpOnFirst = -9, selAfterDownOnLast = -9;
  HWND focus = 0, first = 0;
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    // Read before any input, to learn where the dialog itself puts the focus.
    focus = WinQueryFocus(HWND_DESKTOP);
    first = WinWindowFromID(dlg, tn::PageNameField);
    initial = ListTexts(dlg);
    EXPECT_EQ(Selected(dlg), 0);
    Press(dlg, tn::ColumnUpButton);  // up on the first: nothing
    selAfterUpOnFirst = Selected(dlg);
    Press(dlg, tn::ColumnDownButton);  // "User" down once
    selAfterDown = Selected(dlg);
    moved = ListTexts(dlg);
    // Item 6 is the last of the seven, so there is nothing below it to change places with.
    Pick(dlg, 6);
    Press(dlg, tn::ColumnDownButton);  // down on the last: nothing
    selAfterDownOnLast = Selected(dlg);
    Pick(dlg, 3);
    Press(dlg, tn::ColumnUpButton);  // "Serial Number" up to third
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_page_moved.png")));
    PmTestSetText(WinWindowFromID(dlg, tn::PageNameField), "");  // an empty name is taken
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(b), 1u);
  EXPECT_EQ(focus, first);
  EXPECT_EQ(initial, (std::vector<std::string>{"User", "Password", "URL", "Serial Number", "Memo",
                                               "Last Update", "Expiry Date"}));
  EXPECT_EQ(selAfterUpOnFirst, 0);
  EXPECT_EQ(selAfterDown, 1);
  EXPECT_EQ(selAfterDownOnLast, 6);
  EXPECT_EQ(moved, (std::vector<std::string>{"Password", "User", "URL", "Serial Number", "Memo",
                                             "Last Update", "Expiry Date"}));
  // After the first move the list holds ids 4, 3, 5, 6, 7, 8, 9. Moving item 3 (id 6) up exchanges
  // it with id 5 and gives 4, 3, 6, 5, 7, 8, 9, behind the fixed 1 and 2.
  const int order[9] = {1, 2, 4, 3, 6, 5, 7, 8, 9};
  for (int p = 1; p <= 9; ++p) {
    EXPECT_EQ(b.Columns[p - 1].ColumnId, order[p - 1]) << p;
    // Positions 6 and 7 are still the hidden ones, although position 6 now holds URL instead of
    // Serial Number.
    EXPECT_EQ(b.Columns[p - 1].Displayed, p != 6 && p != 7) << p;
  }
  EXPECT_EQ(b.PageName, "");
  EXPECT_EQ(b.PageInfo, "Mail accounts of the family");
}

// Theme icons where the desktop has them; the built-in pictures otherwise.
TEST_F(PageDialogTest, ItsImagesAreThemeIconsWithBuiltInPictures) {
  struct Case {
    ULONG type, id;
    const char* theme;
    QRgb middle;  // of the built-in picture
  };
  const Case cases[] = {
      {RT_BITMAP, tn::ColumnUpButton, "go-up", qRgb(0x2E, 0x6B, 0xD6)},
      {RT_BITMAP, tn::ColumnDisplayButton, "window-close", qRgb(0xD6, 0x2E, 0x2E)},
      {RT_BITMAP, tn::ColumnDownButton, "go-down", qRgb(0x2E, 0x6B, 0xD6)},
      {RT_POINTER, tn::DefaultProgramIconId, "application-x-executable", qRgb(0xF4, 0xF6, 0xF8)},
  };
  for (const Case& c : cases) {
    // Looks at the registered definitions that SetUp put in place; no dialog is opened, so the
    // result does not depend on the desktop's theme.
    const auto* def = static_cast<const PmImageDef*>(PmFindResource(NULLHANDLE, c.type, c.id));
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(def->themeIcon, c.theme) << c.id;
    QImage image;
    ASSERT_TRUE(image.loadFromData(def->data.data(), int(def->data.size()))) << c.id;
    EXPECT_EQ(image.size(), QSize(32, 32)) << c.id;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << c.id;  // on a transparent ground
    // Setting the alpha bits on both sides leaves just the colour to compare.
    EXPECT_EQ(image.pixel(16, 16) | 0xFF000000u, c.middle | 0xFF000000u) << c.id;
  }
}

TEST_F(PageDialogTest, RealisticPageScreenshotShowsSelectionAndCheckMarks) {
  PageDialogBlock b = Mail();
  b.PageName = "Banking";
  b.PageInfo = "Online banking, cards and brokers";
  b.Application = "/usr/bin/firefox";
  bool grabbed = false;
  int yellow = 0, blueOnWhite = 0;
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    grabbed = PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_page.png"));
    // The selected item in yellow on blue, the others in blue on white.
    const QImage list = PmTestWidgetOf(WinWindowFromID(dlg, tn::ColumnList))->grab().toImage();
    for (int y = 0; y < list.height(); ++y) {
      // Starts a seventh of the way in, so in a list 210 pixels wide the columns 0 to 29 are not
      // counted.
      for (int x = list.width() / 7; x < list.width(); ++x) {
        const QColor c = list.pixelColor(x, y);
        // Wide limits instead of exact colours, so that the softened edges of letters do not upset
        // the count.
        if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
        // The first item is selected and has a blue ground, which would count as blue text.
        // Skipping the top quarter of the list keeps that ground out.
        if (c.red() < 60 && c.green() < 60 && c.blue() > 200 && y > list.height() / 4) ++blueOnWhite;
      }
    }
    Press(dlg, DID_CANCEL);
  });
  EXPECT_EQ(Run(b), 0u);
  EXPECT_TRUE(grabbed);
  EXPECT_GT(yellow, 20);
  EXPECT_GT(blueOnWhite, 100);
}

TEST_F(PageDialogTest, TheDisplayButtonRedrawsTheSelectedItemWithOrWithoutItsCheckMark) {
  // The first item, one in the middle and the last; all three start out displayed.
  for (LONG sel : {0L, 2L, 6L}) {
    PageDialogBlock b = Mail();
    std::vector<Drawn> redrawn;
    LONG selected = -9;
    PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
      Pick(dlg, sel);
      // Started after the pick, so that drawing already done for the pick is not recorded.
      WatchDrawingOf(dlg);
      Press(dlg, tn::ColumnDisplayButton);
      // The repaint may still be waiting when the press returns; it has to run before the record
      // is copied.
      PmTestPumpUntilIdle();
      redrawn = g_drawn;
      selected = Selected(dlg);
      if (sel == 0) {
        EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_page_unchecked.png")));
      }
      Press(dlg, DID_OK);
    });
    EXPECT_EQ(Run(b), 1u) << sel;
    EXPECT_EQ(selected, sel);
    // Item sel is slot sel + 2, for example Columns[8] for item 6. Items 3 and 4 start hidden and
    // would be switched on; the three used here are switched off and give 0.
    EXPECT_EQ(b.Columns[sel + 2].Displayed, sel == 3 || sel == 4 ? 1 : 0) << sel;
    // The record is not emptied between passes, so it may hold drawings from an earlier one.
    // Asking for this very item in its selected state still tells them apart, since each pass
    // selects a different item.
    const bool again = std::any_of(redrawn.begin(), redrawn.end(),
                                   [&](const Drawn& d) { return d.item == sel && d.selected; });
    EXPECT_TRUE(again) << "item " << sel << " is not redrawn after its display switch";
  }
}

// Works out the height from the same two sources, the font of the dialog and the system check
// mark, and compares it with the rectangles in the draw requests.
TEST_F(PageDialogTest, ItemsAreAsTallAsTheFontOrTheCheckMark) {
  PageDialogBlock b = Mail();
  LONG expected = 0;
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    FONTMETRICS fm{};
    HPS hps = WinGetPS(dlg);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    HBITMAP check = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
    BITMAPINFOHEADER2 bh{};
    // The size field tells the query how much of the structure it may fill, so it must be set
    // before the call.
    bh.cbFix = sizeof bh;
    GpiQueryBitmapInfoHeader(check, &bh);
    // The bitmap handle was obtained for this measurement and is given back once its height is
    // known.
    GpiDeleteBitmap(check);
    expected = std::max<LONG>(fm.lMaxBaselineExt, static_cast<LONG>(bh.cy));
    // Must come before the grab, because the grab is what causes the draw requests.
    WatchDrawingOf(dlg);
    PmTestWidgetOf(WinWindowFromID(dlg, tn::ColumnList))->grab();  // paints every item
    Press(dlg, DID_CANCEL);
  });
  EXPECT_EQ(Run(b), 0u);
  // Seven columns are listed. Without this the loop below would pass on an empty record.
  ASSERT_GE(g_drawn.size(), 7u);
  EXPECT_GT(expected, 0);
  for (const Drawn& d : g_drawn) EXPECT_EQ(d.height, expected) << d.item;
}

TEST_F(PageDialogTest, CancelEndsWithNothingTakenFromTheFields) {
  PageDialogBlock b = Mail();
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    // A field and the column order are both changed before Escape, so there is something to drop.
    PmTestSetText(WinWindowFromID(dlg, tn::PageNameField), "Other");
    Press(dlg, tn::ColumnDownButton);
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(Run(b), 0u);
  EXPECT_EQ(b.PageName, "Mail");
}

TEST_F(PageDialogTest, NameAndInformationComeBackWholeAndByteForByte) {
  // Much longer than a usual fixed buffer, so a name cut on its way through the dialog would show.
  const std::string longName(6000, 'n');
  // The bytes E0 and E8 stand here without the continuation bytes UTF-8 demands. Converting the
  // text to Unicode and back would not return them, so a field left alone must give back its
  // original bytes.
  const std::string latin1 = "Banque \xE0 Gen\xE8ve";
  struct Case {
    const char* what;
    std::string name, info;
    const char* typedName;  // null: left alone
    std::string nameOut, infoOut;
  };
  const Case cases[] = {
      {"long name and info that is not UTF-8, left alone", longName, latin1, nullptr, longName, latin1},
      {"a name typed over, the info left alone", latin1, latin1, "Bank", "Bank", latin1},
  };
  for (const Case& c : cases) {
    PageDialogBlock b = Mail();
    b.PageName = c.name;
    b.PageInfo = c.info;
    PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
      // Null skips the typing altogether, which differs from typing an empty name.
      if (c.typedName) PmTestSetText(WinWindowFromID(dlg, tn::PageNameField), c.typedName);
      Press(dlg, DID_OK);
    });
    EXPECT_EQ(Run(b), 1u) << c.what;
    // Comparing inside EXPECT_TRUE makes a failure print the case's name instead of thousands of
    // characters.
    EXPECT_TRUE(b.PageName == c.nameOut) << c.what;
    EXPECT_TRUE(b.PageInfo == c.infoOut) << c.what;
  }
}

// The dialog moves and switches the selected column and counts on there always being
// one: with none, "down" would move Description out of its fixed place.
TEST_F(PageDialogTest, APersonCannotLeaveTheColumnListWithoutASelection) {
  PageDialogBlock b = Mail();
  std::vector<LONG> selections;
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    HWND list = WinWindowFromID(dlg, tn::ColumnList);
    auto* view = qobject_cast<QListWidget*>(PmTestWidgetOf(list));
    ASSERT_NE(view, nullptr);
    Pick(dlg, 2);
    // Three gestures follow that could take a selection away in a list view: Ctrl+Space,
    // Ctrl+click on the selected item, and a click near the bottom edge. Item 2 must stay selected
    // after each.
    PmTestPressKey(Qt::Key_Space, Qt::ControlModifier, list);
    selections.push_back(Selected(dlg));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualItemRect(view->item(2)).center());
    PmTestPumpUntilIdle();
    selections.push_back(Selected(dlg));
    // Aims 3 pixels above the lower edge of the view, away from the selected item.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, view->viewport()->height() - 3));
    PmTestPumpUntilIdle();
    selections.push_back(Selected(dlg));
    // Moves URL from item 2 to item 3, and the selection goes with it. That is why item 3 is the
    // one cleared next.
    Press(dlg, tn::ColumnDownButton);
    // The program itself may still clear it; the buttons then change nothing.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(FALSE));
    selections.push_back(Selected(dlg));
    Press(dlg, tn::ColumnDownButton);
    Press(dlg, tn::ColumnUpButton);
    Press(dlg, tn::ColumnDisplayButton);
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(b), 1u);
  // Item 2 after each of the three gestures, then none once the program has cleared it.
  EXPECT_EQ(selections, (std::vector<LONG>{2, 2, 2, LIT_NONE}));
  // The display button pressed without a selection switched no mark.
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(b.Columns[p - 1].Displayed, p != 6 && p != 7) << p;
  // Description keeps the second slot: "down" with no selection did not touch it.
  EXPECT_EQ(b.Columns[1].ColumnId, tn::FieldDescription);
  EXPECT_EQ(b.Columns[4].ColumnId, 6);  // URL and Serial Number changed places
  EXPECT_EQ(b.Columns[5].ColumnId, 5);
}

// The program box and the group around it follow different rules. A file that yields no icon still
// becomes the application when dropped on the group, but on the box it changes nothing. Drops
// elsewhere are refused outright.
TEST_F(PageDialogTest, AProgramDroppedOnTheDialogBecomesItsApplication) {
  const std::string tool = Path("tool.sh");
  // Each folder name is short enough by itself, but the two together make the path longer than 300
  // characters.
  const std::string deep = Path(std::string(150, 'd') + "/" + std::string(150, 'e') + "/tool.sh");
  struct Case {
    const char* what;
    ULONG on;
    bool corner;
    std::vector<std::string> files;
    bool accepted;
    std::string application;
    // Covers both the picture shown in the box and the handle that comes back in the block.
    bool iconChanges;
  };
  const Case cases[] = {
      {"on the program box", tn::ProgramBox, false, {tool}, true, tool, true},
      {"inside the group box", tn::ProgramDropGroup, true, {tool}, true, tool, true},
      {"two files: the first counts", tn::ProgramBox, false, {tool, Path("icons/key.ico")}, true, tool, true},
      {"a file without an icon, on the group box",
       tn::ProgramDropGroup,
       true,
       {Path("gone.exe")},
       true,
       Path("gone.exe"),
       false},
      {"a file without an icon, on the box",
       tn::ProgramBox,
       false,
       {Path("gone.exe")},
       true,
       "/bin/prog",
       false},
      {"outside the group box", tn::PageInfoField, false, {tool}, false, "/bin/prog", false},
      {"on the column list", tn::ColumnList, false, {tool}, false, "/bin/prog", false},
      {"from a folder too long for the buffers",
       tn::ProgramDropGroup,
       true,
       {deep},
       true,
       "/bin/prog",
       false},
  };
  for (const Case& c : cases) {
    PageDialogBlock b = Mail();
    b.Application = "/bin/prog";
    const HPOINTER appIcon = b.AppIcon;
    PmTestDropResult r;
    HPOINTER before = 0, after = 0;
    // Forgets the conversations of earlier cases, so that the count below is for this drop alone.
    PmTestForgetConversations();
    PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
      before = Shown(dlg, tn::ProgramBox);
      r = DropOn(dlg, c.on, c.files, c.corner);
      after = Shown(dlg, tn::ProgramBox);
      if (c.iconChanges && c.on == tn::ProgramBox && c.files.size() == 1) {
        EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_page_dropped.png")));
      }
      Press(dlg, DID_OK);
    });
    EXPECT_EQ(Run(b), 1u) << c.what;
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    EXPECT_EQ(b.Application, c.application) << c.what;
    EXPECT_EQ(after != before, c.iconChanges) << c.what;
    EXPECT_EQ(b.AppIcon != appIcon, c.iconChanges) << c.what;
    // A new icon in the block belongs to the caller and is freed here. If nothing changed, the
    // handle is still the one Mail loaded, which TearDown destroys; freeing it here too would
    // release it twice.
    if (c.iconChanges) {
      EXPECT_EQ(b.AppIcon, after) << c.what;
      WinFreeFileIcon(b.AppIcon);
    }
    if (c.accepted) {
      // An accepted drop must be answered exactly once, and the next check reads that entry, so
      // the test stops here if there is none.
      ASSERT_EQ(PmTestEndedConversations().size(), 1u) << c.what;
      // The path too long for the buffers is the one case that ends in failure. The file without
      // an icon ends in success even on the box, where the application stays "/bin/prog".
      const bool named = c.files[0] != deep;
      EXPECT_EQ(PmTestEndedConversations()[0].second,
                static_cast<ULONG>(named ? DMFL_TARGETSUCCESSFUL : DMFL_TARGETFAIL))
          << c.what;
    } else {
      // A refused drop never starts a transfer, so there is none to end.
      EXPECT_TRUE(PmTestEndedConversations().empty()) << c.what;
    }
  }
}

// A drag comes into the dialog where it takes no files and only then reaches the drop
// area, the way Qt hands it over: enter, moves, drop, all to the window.
TEST_F(PageDialogTest, AProgramDraggedInAcrossTheFieldsIsTakenInsideTheGroupBox) {
  const std::string tool = Path("tool.sh");
  PageDialogBlock b = Mail();
  b.Application = "/bin/prog";
  const HPOINTER appIcon = b.AppIcon;
  bool movedAccepted = false, dropped = false;
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    PmTestPumpUntilIdle();
    // The events go to the top-level widget, so the positions must be in its coordinates.
    QWidget* top = PmTestWidgetOf(dlg)->window();
    // Gives a point 3 pixels in from the control's lower left corner. Qt counts y downwards, hence
    // the height minus 3.
    const auto at = [&](ULONG id) {
      QWidget* w = PmTestWidgetOf(WinWindowFromID(dlg, id));
      return w->mapTo(top, QPoint(3, w->height() - 3));
    };
    // The events keep a pointer to this object, so it has to live until the drop has been
    // delivered.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(tool))});
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at(tn::PageInfoField), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &enter);
    QDragMoveEvent outside(at(tn::PageInfoField), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &outside);
    // Refusing this move must not settle the matter for the whole drag; the next one, inside the
    // group box, has to be accepted.
    EXPECT_FALSE(outside.isAccepted());
    QDragMoveEvent inside(at(tn::ProgramDropGroup), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &inside);
    movedAccepted = inside.isAccepted();
    QDropEvent drop(QPointF(at(tn::ProgramDropGroup)), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &drop);
    dropped = drop.isAccepted();
    // Lets work that the drop left waiting finish before OK ends the dialog.
    PmTestPumpUntilIdle();
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(b), 1u);
  EXPECT_TRUE(movedAccepted);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(b.Application, tool);
  // A replaced icon is the test's to free; the original stays with the fixture.
  if (b.AppIcon != appIcon) WinFreeFileIcon(b.AppIcon);
}

}  // namespace

namespace {

// Space works like the display button on the selected column, in both directions: a hidden column
// is shown and a shown one hidden.
TEST_F(PageDialogTest, SpaceSwitchesTheCursoredColumnAndBrowseChoosesTheProgram) {
  PageDialogBlock b = Mail();
  b.Application = "/bin/prog";
  const HPOINTER appIcon = b.AppIcon;
  // Drops the record of earlier file dialogs, so that the count of one below is for this test.
  PmTestClearFileDialogs();
  // Queued before the page dialog runs, because the file dialog opens while the script is still
  // inside its press of the browse button.
  PmTestAnswerNextFileDialog(Path("tool.sh"));
  PmTestAnswerNextDialog(tn::PageDialogId, [&](HWND dlg) {
    Pick(dlg, 3);  // "Serial Number", hidden
    PmTestPressKey(Qt::Key_Space);
    Pick(dlg, 0);  // "User", shown
    PmTestPressKey(Qt::Key_Space);
    Press(dlg, tn::ids::BrowseProgramButton);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_page_browsed.png")));
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(b), 1u);
  // List item 3 is Columns[5], which was hidden in Mail; item 0 is Columns[2], which was shown.
  EXPECT_EQ(b.Columns[5].Displayed, 1);
  EXPECT_EQ(b.Columns[2].Displayed, 0);
  EXPECT_EQ(b.Application, Path("tool.sh"));
  EXPECT_NE(b.AppIcon, appIcon);
  ASSERT_EQ(PmTestFileDialogs().size(), 1u);
  EXPECT_EQ(PmTestFileDialogs()[0].title, "Choose the Page's Program");
  // The file dialog starts in the folder of the present program: "/bin/prog" gives "/bin".
  EXPECT_EQ(PmTestFileDialogs()[0].folder, "/bin");
}

}  // namespace
