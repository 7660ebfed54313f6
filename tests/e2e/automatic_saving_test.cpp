// Automatic saving: a key ring with a name reaches its file shortly after each change,
// without the user asking; the backups keep the run's first version and the versions the
// user saved; a failing save is said once; switched off, or without a name, nothing is
// written.
#include <algorithm>
#include <functional>

#include "storage/save_stream_hook.h"
#include "e2e_fixture.h"
#include "runtime/stream.h"
#include "views/page_menu_ids.h"

namespace tn::e2e {
namespace {

using Strings = std::vector<std::string>;

// Longer than the pause after a change, however slow the build.
constexpr int kWellAfterTheLastChange = 3000;

// Pumps until done, which an automatic save makes come true; false when it does not
// within a time no loaded machine needs.
bool Until(const std::function<bool()>& done) {
  for (int waited = 0; waited < 20000; waited += 50) {
    if (done()) return true;
    PmTestPumpFor(50);
  }
  return done();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A disk that takes nothing.
class TRefusingStream : public TStream {
 public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t Write(const void*, std::size_t) override { return 0; }
  std::int64_t Position() const override { return 0; }
  void SetPosition(std::int64_t) override {}
  std::int64_t Size() const override { return 0; }
};

void RefuseSavesOf(const std::string& name) {
  SetSaveStreamHook([name](const std::string& fileName, TStream& file) -> std::unique_ptr<TStream> {
    struct Through : TStream {
      explicit Through(TStream& f) : f_(f) {}
      std::size_t Read(void* b, std::size_t n) override { return f_.Read(b, n); }
      std::size_t Write(const void* b, std::size_t n) override { return f_.Write(b, n); }
      std::int64_t Position() const override { return f_.Position(); }
      void SetPosition(std::int64_t p) override { f_.SetPosition(p); }
      std::int64_t Size() const override { return f_.Size(); }
      TStream& f_;
    };
    if (fileName.substr(fileName.rfind('/') + 1) == name) return std::make_unique<TRefusingStream>();
    return std::make_unique<Through>(file);
  });
}

class AutomaticSaving : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    UseSettings([](TnSettings& s) { s.AutoSave = true; });
  }
  void TearDown() override {
    SetSaveStreamHook(nullptr);
    ProgramRun::TearDown();
  }
};

TEST_F(AutomaticSaving, EachChangeReachesTheFileAndTheBackupsKeepTheVersionsAskedFor) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    EXPECT_TRUE(Until([&] { return Count(FileText(Path("family.xml")), "New Record") == 1; }));
    // The run's first save keeps the version it began with.
    EXPECT_EQ(FileText(Path("family.BK1")), original);

    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_TRUE(Until([&] { return Count(FileText(Path("family.xml")), "New Record") == 2; }));
    EXPECT_EQ(FileText(Path("family.BK1")), original);  // not moved on by it
    EXPECT_FALSE(fs::exists(Path("family.BK2")));

    Press(258);  // "Save": a version the user chose
    EXPECT_EQ(Count(FileText(Path("family.BK1")), "New Record"), 2u);
    EXPECT_EQ(FileText(Path("family.BK2")), original);

    // An edit in place is a change too, once it ends; while it goes on, a save on its own
    // leaves the editor to the user.
    Select(1, "Savings bank");
    HWND cnr = Page(1)->CnrWindow;
    auto* field =
        static_cast<PFIELDINFO>(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
    while (field && field->offStruct != KeyRecordColumnOffsets[FieldSerialNumber])
      field = static_cast<PFIELDINFO>(
          WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPFROMP(field), MPFROMSHORT(CMA_NEXT)));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(PmTestClickRecord(cnr, Record(Page(1), "Savings bank")->Core(), field));
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // a change just before the edit
    ASSERT_TRUE(PmTestClickRecord(cnr, Record(Page(1), "Savings bank")->Core(), field));
    PmTestPressKey(Qt::Key_F2);
    PmTestPumpUntilIdle();
    ASSERT_NE(WinWindowFromID(cnr, CID_MLE), 0u);
    PmTestPressKey(Qt::Key_A, Qt::ControlModifier);
    PmTestTypeText("Card 0043");
    EXPECT_TRUE(Until([&] { return Count(FileText(Path("family.xml")), "New Record") == 3; }));
    EXPECT_NE(WinWindowFromID(cnr, CID_MLE), 0u);  // still editing
    EXPECT_EQ(Count(FileText(Path("family.xml")), "Card 0043"), 0u);
    ASSERT_TRUE(PmTestClickRecord(cnr, Record(Page(1), "Credit card")->Core()));  // ends the edit
    EXPECT_TRUE(Until([&] { return Count(FileText(Path("family.xml")), "Card 0043") == 1; }));
    EXPECT_FALSE(fs::exists(Path("family.BK3")));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // "E~xit...": saved and moved on once more
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(FileText(Path("family.BK3")), original);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

// A backup opened to take an old version back is saved under its own name, which keeps the
// change; the version it replaced goes one generation older, the younger one stays.
TEST_F(AutomaticSaving, ABackupOpenedAsTheKeyRingKeepsTheChange) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.BK1"), original);
  WriteFile(Path("family.xml"), "the newest version\n");
  int rc = Run({"family.BK1"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // "~Record" / "~New"
    EXPECT_TRUE(Until([&] { return Count(FileText(Path("family.BK1")), "New Record") == 1; }));
    EXPECT_EQ(FileText(Path("family.BK2")), original);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // "E~xit..."
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Count(FileText(Path("family.BK1")), "New Record"), 1u);
  EXPECT_EQ(FileText(Path("family.xml")), "the newest version\n");
  EXPECT_EQ(FileText(Path("family.BK3")), original);
}

// Every kind of change the user makes is saved on its own, the pop-up menu's and the
// dialogs' too.
TEST_F(AutomaticSaving, EveryKindOfChangeIsSaved) {
  WriteFile(Path("family.xml"), FamilyKeyRing());
  int rc = Run({"family.xml"}, [&] {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"copied through the menu bar",
         [] {
           Select(0, "Post office");
           ASSERT_TRUE(PmTestChooseMenuItem(Frame(), PageItemId(PageItemKind::MainCopy, 2)));
         }},
        {"moved through the pop-up menu",
         [] {
           Select(1, "Credit card");
           ASSERT_TRUE(
               PmTestClickRecord(Page(1)->CnrWindow, Record(Page(1), "Credit card")->Core(), nullptr, 2));
           HWND popup = PmTestShownPopupMenu();
           ASSERT_NE(popup, 0u);
           ASSERT_TRUE(PmTestChooseMenuItem(popup, PageItemId(PageItemKind::PopupMove, 2)));
         }},
        {"sorted",
         [] {
           ASSERT_TRUE(PmTestClickNotebookTab(PageManager->Notebook, Page(2)->PageId));
           ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 431));  // by description
         }},
        {"record configured",
         [] {
           Select(0, "Work mail");
           PmTestAnswerNextDialog(RecordDialogId, [](HWND dlg) {
             PmTestSetText(WinWindowFromID(dlg, UserField), "anna.b");
             PmTestPressButton(WinWindowFromID(dlg, DID_OK));
           });
           Press(260);
         }},
        {"page configured",
         [] {
           PmTestAnswerNextDialog(PageDialogId, [](HWND dlg) {
             PmTestSetText(WinWindowFromID(dlg, PageNameField), "Post");
             PmTestPressButton(WinWindowFromID(dlg, DID_OK));
           });
           Press(261);
         }},
        {"record deleted",
         [] {
           Select(0, "Work mail");
           ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 292));
         }},
        {"page deleted", [] { ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 282)); }},
    };
    for (const auto& [what, change] : changes) {
      SCOPED_TRACE(what);
      const std::string before = FileText(Path("family.xml"));
      change();
      EXPECT_TRUE(Until([&] { return FileText(Path("family.xml")) != before; }));
    }
    EXPECT_EQ(PageNames(), (Strings{"Bank", "Shopping"}));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}

TEST_F(AutomaticSaving, AFailingSaveIsSaidOnceUntilOneSucceeds) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  int rc = Run({"family.xml"}, [&] {
    RefuseSavesOf("family.xml");
    // Nothing is lost meanwhile: the fallback file holds each change.
    for (std::size_t change = 1; change <= 3; ++change) {
      AcceptNextRecordDialog();
      ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
      EXPECT_TRUE(Until([&] { return Count(FileText(Path("NOW-WORK")), "New Record") == change; }));
    }
    EXPECT_EQ(FileText(Path("family.xml")), original);
    ASSERT_EQ(PmTestMessageBoxes().size(), 1u);
    EXPECT_NE(PmTestMessageBoxes()[0].text.find("could not be saved automatically"), std::string::npos);

    SetSaveStreamHook(nullptr);
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_TRUE(Until([&] { return Count(FileText(Path("family.xml")), "New Record") == 4; }));
    EXPECT_EQ(PmTestMessageBoxes().size(), 1u);

    // Failing again after a success is said again.
    RefuseSavesOf("family.xml");
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    EXPECT_TRUE(Until([&] { return PmTestMessageBoxes().size() == 2; }));
    SetSaveStreamHook(nullptr);
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Count(FileText(Path("family.xml")), "New Record"), 5u);
}

// Switched off, a change waits for a save the user asks for; a key ring without a name
// is never written on its own (it would go to NOW-WORK).
TEST_F(AutomaticSaving, SwitchedOffOrWithoutANameNothingIsWritten) {
  const std::string original = FamilyKeyRing();
  WriteFile(Path("family.xml"), original);
  UseSettings([](TnSettings& s) { s.AutoSave = false; });
  int rc = Run({"family.xml"}, [&] {
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));
    PmTestPumpFor(kWellAfterTheLastChange);
    EXPECT_EQ(FileText(Path("family.xml")), original);
    EXPECT_FALSE(fs::exists(Path("family.BK1")));
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Count(FileText(Path("family.xml")), "New Record"), 1u);

  fs::remove_all(dir_ / "empty");
  fs::create_directory(dir_ / "empty");
  fs::current_path(dir_ / "empty");
  UseSettings([](TnSettings& s) { s.AutoSave = true; });
  PmTestAnswerNextDialog(PasswordDialogId,
                         [](HWND dlg) { PmTestPressButton(WinWindowFromID(dlg, DontEncryptButton)); });
  rc = Run({}, [&] {
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 431));  // "~Page" / "~Sort" / by description
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 282));  // "~Page" / "~Delete"
    PmTestPumpFor(kWellAfterTheLastChange);
    EXPECT_TRUE(fs::is_empty(dir_ / "empty"));
  });
  EXPECT_EQ(rc, 0);
  fs::current_path(dir_);
}

}  // namespace
}  // namespace tn::e2e
