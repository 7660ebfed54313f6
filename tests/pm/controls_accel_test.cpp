// Accelerator tables: a key becomes its frame's command wherever the focus is, unless a
// text field with the focus needs the key for its own editing.
#include <Qt>
#include <string>
#include <vector>
#include "controls_fixture.h"

namespace {

// Presses keys and checks which of them reach the client as accelerator commands. The fixture
// registers a key table, loads it, binds it to the frame and adds two text fields under the same
// client. Each test then chooses a focus or a state of the frame, presses a key and compares the
// commands gathered since the last reading, which empties the notes.
enum : USHORT { kCopy = 901, kDelete = 902, kSave = 903, kSaveAs = 904, kNextPage = 905 };

class PmAccelTest : public PmControlsTest {
 protected:
  void SetUp() override {
    PmControlsTest::SetUp();
    // Two entries share the letter s and differ only in AF_SHIFT, so Ctrl+Shift+S must give 904
    // and not 903.
    PmAddAccelTableResource(0, 77,
                            {{AF_CHAR | AF_CONTROL, 'c', kCopy},
                             {AF_VIRTUALKEY, VK_DELETE, kDelete},
                             {AF_CHAR | AF_CONTROL, 's', kSave},
                             {AF_CHAR | AF_CONTROL | AF_SHIFT, 's', kSaveAs},
                             {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEDOWN, kNextPage}});
    table_ = WinLoadAccelTable(hab_, 0, 77);
    ASSERT_NE(table_, 0u);
    ASSERT_TRUE(WinSetAccelTable(hab_, table_, frame_));
    entry_ = Control(WC_ENTRYFIELD, "abcdef", ES_MARGIN, 11, 10, 300, 200, 20);
    mle_ = Control(WC_MLE, "ghijkl", MLS_BORDER, 12, 10, 200, 200, 60);
    PmTestPumpUntilIdle();
  }
  void TearDown() override {
    // The frame lets go of the table before its handle is destroyed.
    WinSetAccelTable(hab_, 0, frame_);
    WinDestroyAccelTable(table_);
    PmControlsTest::TearDown();
  }
  // The commands the client got from the keyboard.
  std::vector<USHORT> Commands() {
    // Other notes, such as the EN_CHANGE a field sends when Delete edits it, are left out of the
    // result but cleared with the rest.
    std::vector<USHORT> ids;
    for (const Note& n : Notes())
      if (n.msg == WM_COMMAND && n.code == CMDSRC_ACCELERATOR) ids.push_back(n.id);
    Notes().clear();
    return ids;
  }

  HACCEL table_ = 0;
  HWND entry_ = 0, mle_ = 0;
};

TEST_F(PmAccelTest, KeysBecomeCommandsExceptTheEditingKeysOfTextFields) {
  struct Case {
    const char* name;
    int focus;  // 0 the client window, 1 the entry field, 2 the multi-line field
    int key;
    int modifiers;
    std::vector<USHORT> commands;
  };
  // The fields hold back only keys they edit with: Ctrl+C gives no command there, while Ctrl+S
  // from the same table still gives 903.
  const Case cases[] = {
      {"Ctrl+C on a window", 0, Qt::Key_C, Qt::ControlModifier, {kCopy}},
      {"Delete on a window", 0, Qt::Key_Delete, 0, {kDelete}},
      {"Ctrl+S", 0, Qt::Key_S, Qt::ControlModifier, {kSave}},
      {"Ctrl+Shift+S is not Ctrl+S", 0, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
       {kSaveAs}},
      {"a key of no entry", 0, Qt::Key_D, Qt::ControlModifier, {}},
      {"Ctrl+C in an entry field", 1, Qt::Key_C, Qt::ControlModifier, {}},
      {"Delete in an entry field", 1, Qt::Key_Delete, 0, {}},
      {"Ctrl+S in an entry field", 1, Qt::Key_S, Qt::ControlModifier, {kSave}},
      {"Ctrl+PgDn in an entry field", 1, Qt::Key_PageDown, Qt::ControlModifier, {kNextPage}},
      {"Delete in a multi-line field", 2, Qt::Key_Delete, 0, {}},
      {"Ctrl+C in a multi-line field", 2, Qt::Key_C, Qt::ControlModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key press names no window, so the focus set here decides who gets it.
    WinSetFocus(HWND_DESKTOP, c.focus == 0 ? client_ : c.focus == 1 ? entry_ : mle_);
    PmTestPumpUntilIdle();
    Notes().clear();
    PmTestPressKey(c.key, c.modifiers);
    EXPECT_EQ(Commands(), c.commands);
  }
}

TEST_F(PmAccelTest, TheFieldKeepsWhatItsEditingKeysDo) {
  // A known text beforehand shows that the later "abc" came from the copy.
  PmTestSetClipboardText("before");
  WinSetFocus(HWND_DESKTOP, entry_);
  // Selects "abc" of "abcdef"; copying keeps the selection, so Delete then removes those three
  // letters and leaves "def".
  WinSendMsg(entry_, EM_SETSEL, MPFROM2SHORT(0, 3), nullptr);
  PmTestPressKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(PmTestClipboardText(), "abc");
  PmTestPressKey(Qt::Key_Delete);
  EXPECT_EQ(Text(entry_), "def");
  EXPECT_EQ(Commands(), std::vector<USHORT>{});
}

TEST_F(PmAccelTest, ADisabledFrameOrADisabledMenuItemGivesNoCommand) {
  WinSetFocus(HWND_DESKTOP, client_);
  PmTestPumpUntilIdle();
  WinEnableWindow(frame_, FALSE);
  PmTestPressKey(Qt::Key_C, Qt::ControlModifier);
  WinEnableWindow(frame_, TRUE);
  EXPECT_EQ(Commands(), std::vector<USHORT>{});

  PmAddMenuResource(0, 78, {PmMenuItemDef{"~Copy\tCtrl+C", kCopy, MIS_TEXT, MIA_DISABLED, {}}});
  HWND menu = WinLoadMenu(frame_, 0, 78);
  ASSERT_NE(menu, 0u);
  WinSetParent(menu, frame_, FALSE);
  // A frame knows its menu by the id FID_MENU. The item shares kCopy with the table entry, which
  // ties its disabled state to the key.
  WinSetWindowUShort(menu, QWS_ID, FID_MENU);
  PmTestPressKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Commands(), std::vector<USHORT>{});
  // The second parameter is a mask and its new value: 0 under MIA_DISABLED enables the item, and
  // the same key now gives its command.
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCopy, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  PmTestPressKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Commands(), std::vector<USHORT>{kCopy});
}

}  // namespace
