// The program's whole way with a key ring, as a person works it: every block of memory
// given back meanwhile is searched for the passwords, which none may hold. With the
// wiping switched off the same search finds them, so it does look where they would be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "../document/freed_memory_scan.h"
#include "e2e_fixture.h"
#include "runtime/system.h"
#include "views/page_menu_ids.h"

namespace tn::e2e {
namespace {

// Part of every password of the journey, and of none of its other texts. The passwords
// are longer than a string keeps in itself, so each copy of one is a block of its own.
constexpr char kMarker[] = "Zq7Wv3Xk9Lp2";

// The key ring texts are made in one reserved buffer, from literals: no piece of them is
// a block of its own that would go back to the heap unwiped before the search starts.
struct KeyRingText {
  KeyRingText() {
    text.reserve(16384);
    text += "<?xml version=\"1.0\"?>\n<TresnikData>\n";
  }
  KeyRingText& Page(const char* name) {
    if (open) text += "  </Page>\n";
    (text += "  <Page name=\"") += name;
    text += "\" info=\"\">\n";
    text += DefaultStyle("");
    open = true;
    return *this;
  }
  KeyRingText& Item(const char* description, const char* password) {
    (text += "    <Item description=\"") += description;
    (text += "\" user=\"someone\" password=\"") += password;
    text += "\" URL=\"----\" serial_number=\"----\" memo=\"----\" last_update=\"2026/11/02\" "
            "expiry_date=\"2099/05/01\"/>\n";
    return *this;
  }
  const std::string& Done() {
    text += "  </Page>\n</TresnikData>\n";
    return text;
  }
  ~KeyRingText() { SecureWipe(text.data(), text.capacity()); }
  std::string text;
  bool open = false;
};

// Straight from the text to the file: a stream's buffer would go back to the heap holding
// the passwords, for any later block to be carved from.
void WriteUnbuffered(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

class FreedMemoryJourney : public ProgramRun {
 protected:
  // The journey's two key rings.
  void WriteKeyRings() {
    WriteUnbuffered(Path("keys.xml"), KeyRingText()
                                          .Page("Mail")
                                          .Item("Post office", "pw-Zq7Wv3Xk9Lp2-post-office")
                                          .Page("Bank")
                                          .Item("Savings", "pw-Zq7Wv3Xk9Lp2-savings-bank")
                                          .Page("Shops")
                                          .Item("Books", "pw-Zq7Wv3Xk9Lp2-book-shop")
                                          .Done());
    WriteUnbuffered(Path("other.xml"), KeyRingText().Page("Holiday").Item("Ferry", "pw-Zq7Wv3Xk9Lp2-ferry-line").Done());
  }
  void TearDown() override {
    SetWipingForTest(true);
    SecureWipe(typedInDialog_.data(), typedInDialog_.capacity());
    SecureWipe(typedInPlace_.data(), typedInPlace_.capacity());
    ProgramRun::TearDown();
  }

  // The column of a field in page i's detail view.
  static PFIELDINFO Column(std::size_t i, std::int32_t field) {
    const HWND cnr = Page(i)->CnrWindow;
    auto* info = static_cast<PFIELDINFO>(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
    while (info && info->offStruct != KeyRecordColumnOffsets[field])
      info = static_cast<PFIELDINFO>(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPFROMP(info), MPFROMSHORT(CMA_NEXT)));
    return info;
  }

  // Load, edit in the dialog and in place, copy and move between pages, delete a record
  // and a page, save, load another key ring, end; the freed blocks holding a password.
  long Journey() {
    WriteKeyRings();
    // The password is edited in place, which its column allows when it is shown.
    UseSettings([](TnSettings& s) {
      s.AutoSave = false;
      s.MaskPasswords = false;
    });
    freed_memory::Watch({kMarker});
    const int rc = Run({"keys.xml"}, [&] {
      Select(0, "Post office");
      PmTestAnswerNextDialog(RecordDialogId, [&](HWND dlg) {
        PmTestSetText(WinWindowFromID(dlg, PasswordField), typedInDialog_);
        PmTestPressButton(WinWindowFromID(dlg, DID_OK));
      });
      Press(260);  // "Configure Record"

      Select(1, "Savings");
      PFIELDINFO password = Column(1, FieldPassword);
      ASSERT_NE(password, nullptr);
      ASSERT_TRUE(PmTestClickRecord(Page(1)->CnrWindow, Record(Page(1), "Savings")->Core(), password));
      PmTestPressKey(Qt::Key_F2);  // the password, edited in place
      PmTestPumpUntilIdle();
      PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
      PmTestTypeText(typedInPlace_);
      PmTestPressKey(Qt::Key_Return);
      PmTestPumpUntilIdle();

      Select(0, "Post office");
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), PageItemId(PageItemKind::MainCopy, 1)));
      Select(1, "Savings");
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), PageItemId(PageItemKind::MainMove, 2)));
      Select(2, "Books");
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 292));  // "~Record" / "~Delete"
      ASSERT_TRUE(PmTestClickNotebookTab(PageManager->Notebook, Page(0)->PageId));
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 282));  // "~Page" / "~Delete"
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 258));  // "~Save..."
      PmTestAnswerNextFileDialog("other.xml");
      Press(257);  // " Open existing file ": the key ring is saved, the other one read
      ASSERT_EQ(PageNames(), std::vector<std::string>{"Holiday"});
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // "E~xit..."
    });
    const long found = freed_memory::Stop();
    EXPECT_EQ(rc, 0);
    return found;
  }

  std::string typedInDialog_ = "pw-Zq7Wv3Xk9Lp2-typed-in-the-dialog";
  std::string typedInPlace_ = "pw-Zq7Wv3Xk9Lp2-typed-in-place";
};

TEST_F(FreedMemoryJourney, NoFreedBlockHoldsAPassword) {
  EXPECT_EQ(Journey(), 0);
  // What the journey did is in the file: the search looked at a run that did the work.
  const std::string saved = FileText(Path("keys.xml"));
  EXPECT_NE(saved.find(typedInDialog_), std::string::npos);
  EXPECT_NE(saved.find(typedInPlace_), std::string::npos);
  EXPECT_EQ(saved.find("Post office\" user"), saved.rfind("Post office\" user"));  // its page went
  EXPECT_EQ(saved.find("Books"), std::string::npos);
  SetWipingForTest(false);
  EXPECT_GT(Journey(), 0);
}

}  // namespace
}  // namespace tn::e2e
