// Finding records across the pages from the search field beside the toolbar.
#include <Qt>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTreeView>

#include "e2e_fixture.h"
#include "resources/command_ids.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

// Types into the search field, reads the result list that takes the notebook's place, and checks
// which record and page are on top afterwards. Keys go to whatever window has the focus, so the
// order of key presses matters: Ctrl+F enters the field, Down moves on to the list, and Enter or
// Escape brings the notebook back. The tests share one key ring whose texts are chosen so that a
// search finds a known set of records.
class FindJourney : public ProgramRun {
 protected:
  static HWND Field() { return WinWindowFromID(Frame(), ids::SearchField); }
  static HWND List() { return WinWindowFromID(Frame(), ids::ResultList); }
  // What a person reads in the result list: "page / description" per line.
  static Strings Shown() {
    Strings lines;
    // Only the first visible view is read, and the break keeps the rows of a second one from being
    // added. With no visible view the result is empty, just as with no match.
    for (auto* view : PmTestWidgetOf(List())->findChildren<QTreeView*>()) {
      if (!view->isVisible()) continue;
      const QAbstractItemModel* model = view->model();
      for (int row = 0; row < model->rowCount(); ++row)
        lines.push_back(model->index(row, 0).data().toString().toStdString() + " / " +
                        model->index(row, 1).data().toString().toStdString());
      break;
    }
    return lines;
  }
  static bool NotebookShown() { return WinIsWindowVisible(PageManager->Notebook); }
  static std::string FieldText() {
    char text[256] = "";
    WinQueryWindowText(Field(), sizeof text, text);
    return text;
  }
  // "berg" is in the user of three records ("anna.berg", "aberg", "Jürgen Berg") and nowhere in
  // Card. The ü is written as its two UTF-8 bytes; the "r" after them is no hex digit, so the
  // escape ends where it should.
  static std::string KeyRing() {
    return "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" info=\"\">\n" + DefaultStyle("") +
           "    <Item description=\"Post office\" user=\"anna.berg\" password=\"Wint3r-Lake\" URL=\"----\" "
           "serial_number=\"----\" memo=\"----\" last_update=\"2026/11/02\" expiry_date=\"2099/05/01\"/>\n"
           "    <Item description=\"Work mail\" user=\"aberg\" password=\"k9\" URL=\"https://work.example\" "
           "serial_number=\"----\" memo=\"----\" last_update=\"2026/01/15\" expiry_date=\"2099/04/15\"/>\n"
           "  </Page>\n  <Page name=\"Bank\" info=\"\">\n" + DefaultStyle("") +
           "    <Item description=\"Savings\" user=\"J\xC3\xBCrgen Berg\" password=\"7788\" URL=\"----\" "
           "serial_number=\"----\" memo=\"----\" last_update=\"2026/06/01\" expiry_date=\"2099/12/31\"/>\n"
           "    <Item description=\"Card\" user=\"x\" password=\"1\" URL=\"----\" serial_number=\"----\" "
           "memo=\"----\" last_update=\"2026/06/01\" expiry_date=\"2099/12/31\"/>\n"
           "  </Page>\n</TresnikData>\n";
  }
};

TEST_F(FindJourney, TypingListsTheRecordsOfAllPagesAndEnterOpensOneInItsPage) {
  WriteFile(Path("keys.xml"), KeyRing());
  const int rc = Run({"keys.xml"}, [&] {
    // Starts on page 1, so that opening a result of page 0 later has to turn the page.
    Select(1, "Card");
    // Empty, the field says what it is for.
    auto* edit = qobject_cast<QLineEdit*>(PmTestWidgetOf(Field()));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placeholderText().toStdString(), "Find in all pages (Ctrl+F)");
    PmTestPressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Field());
    PmTestTypeText("BERG");
    EXPECT_FALSE(NotebookShown());
    EXPECT_EQ(Shown(), (Strings{"Mail / Post office", "Mail / Work mail", "Bank / Savings"}));
    Screenshot("find_results");
    // Accents and case do not matter; the password is never searched.
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A has selected the old text, so typing replaces it instead of adding to it.
    PmTestTypeText("jurgen");
    EXPECT_EQ(Shown(), Strings{"Bank / Savings"});
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    PmTestTypeText("wint3r");
    // "Wint3r-Lake" is the password of Post office, so a search that looked at passwords would
    // list that record here.
    EXPECT_EQ(Shown(), Strings{});

    // In the field, Ctrl+C copies the field's text, not a password.
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    PmTestTypeText("berg");
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    PmTestPressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(PmTestClipboardText(), "berg");

    // Down goes to the list, Enter opens the cursored record in its page.
    PmTestPressKey(Qt::Key_Down);
    // The first Down enters the list at Post office, the second moves on to Work mail, the record
    // Enter is expected to open.
    PmTestPressKey(Qt::Key_Down);
    PmTestPressKey(Qt::Key_Return);
    EXPECT_TRUE(NotebookShown());
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(PageManager->CurrentPage(), Page(0));
    EXPECT_EQ(Page(0)->SelectedRecord(), Record(Page(0), "Work mail"));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Page(0)->CnrWindow);
    // Opening a result selects the record in its page; it does not bring up the record dialog.
    EXPECT_TRUE(PmTestDialogsShown().empty());
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(FindJourney, EscapeOrAnEmptiedFieldGivesTheNotebookBackAsItWas) {
  WriteFile(Path("keys.xml"), KeyRing());
  const int rc = Run({"keys.xml"}, [&] {
    Select(1, "Card");
    PmTestPressKey(Qt::Key_F, Qt::ControlModifier);
    PmTestTypeText("berg");
    // The record under the list's cursor is the one the record commands act on.
    PmTestPressKey(Qt::Key_Down);
    PmTestPressKey(Qt::Key_C, Qt::ControlModifier);
    // This is the password of Post office, the first result, although the record selected in the
    // notebook is still Card on the other page.
    EXPECT_EQ(PmTestClipboardText(), "Wint3r-Lake");
    PmTestPressKey(Qt::Key_Escape);
    EXPECT_TRUE(NotebookShown());
    EXPECT_EQ(PageManager->CurrentPage(), Page(1));
    EXPECT_EQ(Page(1)->SelectedRecord(), Record(Page(1), "Card"));

    PmTestPressKey(Qt::Key_F, Qt::ControlModifier);
    // One letter is enough to put the list in the notebook's place.
    PmTestTypeText("w");
    EXPECT_FALSE(NotebookShown());
    PmTestPressKey(Qt::Key_Backspace);
    EXPECT_TRUE(NotebookShown());
    EXPECT_EQ(PageManager->CurrentPage(), Page(1));

    // A double click opens a result as Enter does.
    PmTestTypeText("savings");
    // Only the Savings record matches, so the first record in item order is the one to double
    // click.
    auto* first = static_cast<PRECORDCORE>(
        WinSendMsg(List(), CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(PmTestDoubleClickRecord(List(), first));
    PmTestPumpUntilIdle();
    EXPECT_TRUE(NotebookShown());
    // The selection was Card until now, so this can only come from the opened result.
    EXPECT_EQ(Page(1)->SelectedRecord(), Record(Page(1), "Savings"));
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(FindJourney, ADeletionFromTheListLeavesItAndTheKeyRing) {
  WriteFile(Path("keys.xml"), KeyRing());
  const int rc = Run({"keys.xml"}, [&] {
    PmTestPressKey(Qt::Key_F, Qt::ControlModifier);
    PmTestTypeText("berg");
    PmTestPressKey(Qt::Key_Down);
    PmTestPressKey(Qt::Key_Delete);
    // The list drops the row at once, without a new search being typed, and the next line checks
    // that the page itself lost the record too.
    EXPECT_EQ(Shown(), (Strings{"Mail / Work mail", "Bank / Savings"}));
    EXPECT_EQ(Descriptions(Page(0)), Strings{"Work mail"});
    PmTestPressKey(Qt::Key_Z, Qt::ControlModifier);
    // Undo works while the results are on show: the record comes back to the list in its old
    // place, before Work mail.
    EXPECT_EQ(Shown(), (Strings{"Mail / Post office", "Mail / Work mail", "Bank / Savings"}));
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tn::e2e
