// The key ring program's main window in miniature: the same calls in the same order as its
// start-up, commands and shutdown, on a cell frame of the kit with a docked toolbar, a
// menu bar with submenus, a frame icon and a passphrase dialog asked before the loop runs.
// The desktop is 1024 x 768 here (see CMakeLists.txt).
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "kit/kit.h"
#include "pm/testing.h"

namespace {

// Runs a whole miniature program once or more per test and checks it both during and after the
// run. MiniMain builds the frame, may ask for a passphrase and then loops until WM_QUIT;
// PmTestRunMain calls it and runs the test's lambda once the dialog is answered. The window
// procedures and MiniMain leave what happened in g_run, which the tests read, so it has to be
// reset before another run. An answer for the dialog must be queued before PmTestRunMain, because
// the dialog opens before the loop.
constexpr const char* kInitialTitle = "TresnikMini   --$Revision: 1.1.1.1 $--";

struct RunState {
  std::string commandLineFile;
  HWND frame = 0;
  HWND toolbar = 0;
  std::vector<USHORT> commands;
  int saves = 0;  // SaveDocument calls: on exit and on WM_CLOSE
  bool encrypted = false;
  std::string passphrase;
};
RunState g_run;

// TRUE lets the query look into submenus too, so 293 is found from the menu bar although it sits
// inside 290. The result is 0 both for an unknown id and for an item without a submenu, as mi
// starts zeroed.
HWND Submenu(HWND menu, USHORT id) {
  MENUITEM mi{};
  if (!WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&mi))) return 0;
  return mi.hwndSubMenu;
}
// The second parameter of MM_SETITEMATTR is a mask and a value: the mask keeps the change to
// MIA_DISABLED, and a value of 0 clears that bit. An unknown submenu changes nothing.
void EnableMenuItem(HWND frame, USHORT submenu, USHORT item, bool enable) {
  if (HWND sub = Submenu(WinWindowFromID(frame, FID_MENU), submenu))
    WinSendMsg(sub, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
               MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}
void InsertMenuItem(const char* text, USHORT item, USHORT submenu, HWND menu) {
  if (HWND sub = Submenu(menu, submenu)) {
    MENUITEM mi{MIT_END, MIS_TEXT, 0, item, 0, 0};
    WinSendMsg(sub, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
  }
}
void DeleteMenuItem(USHORT item, USHORT submenu, HWND menu) {
  if (HWND sub = Submenu(menu, submenu)) WinSendMsg(sub, MM_DELETEITEM, MPFROM2SHORT(item, TRUE), nullptr);
}

// Messages not handled here must go on to CallPreviousProc. Neither way of ending destroys the
// window: both post WM_QUIT, and MiniMain tears the window down after its loop.
MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: {
      const USHORT id = SHORT1FROMMP(mp1);
      g_run.commands.push_back(id);
      if (id == 264) {
        ++g_run.saves;
        WinPostMsg(hwnd, WM_QUIT, nullptr, MPFROMLONG(1));
      }
      return nullptr;
    }
    case WM_CLOSE:
      ++g_run.saves;
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    default: return CallPreviousProc(hwnd, msg, mp1, mp2);
  }
}

// Either button ends the dialog, and the text has to be read before that. Encryption needs OK and
// a text other than nothing or a single blank: "pass phrase" turns it on, "" and " " do not, two
// blanks do.
MRESULT EXPENTRY PasswordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    char text[256] = "";
    WinQueryDlgItemText(hwnd, 1201, sizeof text, text);
    g_run.encrypted = SHORT1FROMMP(mp1) == DID_OK && text[0] && std::strcmp(text, " ") != 0;
    g_run.passphrase = g_run.encrypted ? text : "";
    WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

PmImageDef Square(QColor colour, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  PmImageDef def;
  def.data.assign(png.begin(), png.end());
  return def;
}

PmMenuItemDef Item(const char* text, USHORT id, std::vector<PmMenuItemDef> sub = {}) {
  PmMenuItemDef d;
  d.text = text;
  d.id = id;
  d.submenu = std::move(sub);
  return d;
}

// Has to run before the frame and the dialog are created, as both are built from what is
// registered here. The menu and the icon carry 255, the same number as kMainLayout.
void AddResources() {
  PmAddMenuResource(0, 255,
                    {Item("~File", 256,
                          {Item("~Load...", 257), Item("~Save...", 258), Item("~Import", 266),
                           Item("~Export", 267), Item("E~xit...", 264)}),
                     Item("~Record", 290,
                          {Item("~New", 291), Item("~CopyTo", 293, {Item("blank", 2000)}),
                           Item("~MoveTo", 294, {Item("blank", 2100)})}),
                     Item("~View", 270, {Item("~Icon", 271), Item("~Detail", 272)}), Item("", 4)});
  PmAddPointerResource(0, 255, Square(Qt::darkGreen, 32));
  for (ULONG id = 257; id <= 265; ++id) {
    PmAddBitmapResource(0, id, Square(QColor::fromHsv(static_cast<int>(id - 257) * 40, 200, 200), 20));
    PmAddStringResource(0, id, " Hint " + std::to_string(id) + " ");
  }
  DLGTEMPLATE dlg;
  dlg.id = 1200;
  dlg.title = "Password";
  dlg.cx = 180;
  dlg.cy = 60;
  dlg.items = {
      {WC_STATIC, "~Passphrase:", 0xFFFF, WS_VISIBLE | SS_TEXT | DT_VCENTER, 8, 40, 60, 10},
      {WC_ENTRYFIELD, "", 1201, WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_UNREADABLE, 70, 40, 100, 10},
      {WC_BUTTON, "~Use encryption", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 8, 8, 80,
       14},
      {WC_BUTTON, "~Don't encrypt", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 92, 8, 80, 14},
  };
  PmAddDialogResource(0, std::move(dlg));
}

const CellDef kNotebook = {
    CELL_CONTROL, WC_NOTEBOOK, "", WS_VISIBLE | BKS_BACKPAGESBR | BKS_MAJORTABTOP, 1004, nullptr, nullptr,
    nullptr,      nullptr,     0};
const CellDef kMainLayout = {CELL_STACKED, nullptr, kInitialTitle, 0x483F,         255,
                             &kNotebook,   nullptr, nullptr,       MainWindowProc, 0};
// kToolbar passes just this pointer and no length, so the closing 0 is what marks the end. The ids
// double as commands: pressing 263 arrives in MainWindowProc as WM_COMMAND 263.
const ULONG kButtons[] = {
    257, 258, 259, TBID_SEPARATOR, 261, 260, 262, 263, TBID_SEPARATOR, 264, TBID_SEPARATOR, 265, 0};
const ToolbarDef kToolbar = {0x21, 1001, kButtons};

// Asks when there is no file yet or its extension is .crp in any case. "dir.x/Keys.cRp" has its
// last slash at 5 and last dot at 10, giving ".CRP"; in "old.crp/keys" the dot at 3 lies before
// the slash at 7 and belongs to the folder.
bool AsksForPassphrase(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::size_t dot = file.rfind('.');
  if (file.empty()) return true;
  // slash has to be tested against npos first: npos is the largest size_t, so for "family.crp" dot
  // < slash alone would be true and the name would be refused.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = file.substr(dot);
  // toupper is undefined for negative values, which bytes of a non-ASCII name can be where char is
  // signed.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".CRP";
}

// Start-up steps 2 to 20 of the program, minus the page manager.
int MiniMain() {
  HAB hab = WinInitialize(0);
  if (!hab) return -1;
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return -2;
  }
  AddResources();
  RegisterKitClasses(hab);
  SWP desktop{};
  WinQueryWindowPos(HWND_DESKTOP, &desktop);
  HWND frame = CreateCell(0, HWND_DESKTOP, &kMainLayout);
  AttachToolbar(frame, &kToolbar);
  // Stored before the dialog runs, because the tests' answers look at the frame while it is up.
  g_run.frame = frame;
  if (frame) {
    g_run.toolbar = FindWindowById(frame, 1001);
    HWND menu = WinWindowFromID(frame, FID_MENU);
    // 293 starts as {blank} from the resource and becomes {blank, Blank}; deleting 2000 then takes
    // the first match and leaves {Blank}. Inserting before deleting means the submenu is at no
    // time empty.
    InsertMenuItem("Blank", 2000, 293, menu);  // the first page's items
    InsertMenuItem("Blank", 2100, 294, menu);
    DeleteMenuItem(2100, 294, menu);
    DeleteMenuItem(2000, 293, menu);
    // On 1024 x 768 this gives x 128, y 96, width 768 and height 576, leaving 128 on either side
    // and 96 above and below. It comes before the dialog, whose test expects the frame in place.
    WinSetWindowPos(frame, 0, desktop.x + desktop.cx / 8, desktop.y + desktop.cy / 8, (desktop.cx / 4) * 3,
                    (desktop.cy / 4) * 3, 0x8B);
    // WinDlgBox returns once the dialog is dismissed, so g_run.encrypted is settled for the check
    // that follows.
    if (AsksForPassphrase(g_run.commandLineFile))
      WinDlgBox(HWND_DESKTOP, frame, PasswordDlgProc, 0, 1200, nullptr);
    if (!g_run.encrypted) {
      EnableMenuItem(frame, 256, 266, false);
      EnableMenuItem(frame, 256, 267, false);
    }
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  }
  // Torn down in the reverse order of creation: windows, queue, anchor block. Clearing the
  // resources last lets a further run in the same process register them anew.
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  PmClearResources();
  return 0;
}

// Left, bottom, width and height: y counts upwards from the parent's lower edge, so the top edge
// is y + cy.
std::vector<LONG> Box(HWND hwnd) {
  SWP s{};
  WinQueryWindowPos(hwnd, &s);
  return {s.x, s.y, s.cx, s.cy};
}

// Reads the title of the native window, after Qt has worked on placeholders, which
// QWidget::windowTitle would still show raw. A missing widget or window gives a text of its own,
// so a comparison fails instead of crashing.
std::string ShownTitle(HWND frame) {
  QWidget* w = PmTestWidgetOf(frame);
  return w && w->windowHandle() ? w->windowHandle()->title().toStdString() : "<none>";
}

class ReviewShell : public ::testing::Test {
 protected:
  void SetUp() override {
    g_run = RunState{};
    PmTestClearDialogs();
  }
  // Answers the passphrase dialog by typing text (when given) and pressing a button.
  static void AnswerPassphrase(const std::string& text, ULONG button, std::function<void(HWND)> first = {}) {
    // Captured by value, since the answer runs inside WinDlgBox, after this function has returned.
    // first comes before the press, which dismisses the dialog.
    PmTestAnswerNextDialog(1200, [=](HWND dlg) {
      if (first) first(dlg);
      if (!text.empty()) PmTestSetText(WinWindowFromID(dlg, 1201), text);
      PmTestPressButton(WinWindowFromID(dlg, button));
    });
  }
};

}  // namespace

TEST_F(ReviewShell, StartUpPlacesTheFrameAsksOverItAndRunsUntilExit) {
  std::vector<LONG> frameAtDialog;
  // Starts as true so that the test fails if the dialog never came up.
  bool enabledAtDialog = true;
  AnswerPassphrase("", DID_CANCEL, [&](HWND) {
    frameAtDialog = Box(g_run.frame);
    enabledAtDialog = WinIsWindowEnabled(g_run.frame);
  });
  HWND frame = 0, toolbar = 0;
  bool ran = false;
  int rc = PmTestRunMain(MiniMain, [&] {
    ran = true;
    frame = g_run.frame;
    toolbar = g_run.toolbar;
    ASSERT_NE(toolbar, 0u);
    // Back from the dialog, the main window is active and takes input again.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    char title[64] = "";
    WinQueryWindowText(frame, sizeof title, title);
    EXPECT_STREQ(title, kInitialTitle);
    EXPECT_EQ(ShownTitle(frame), kInitialTitle);
    EXPECT_FALSE(PmTestWidgetOf(frame)->windowIcon().isNull());
    // The notebook fills what the menu bar and the docked toolbar leave.
    HWND notebook = FindWindowById(frame, 1004);
    ASSERT_NE(notebook, 0u);
    std::vector<LONG> nb = Box(notebook), tb = Box(toolbar);
    EXPECT_EQ(nb[0], 0);
    EXPECT_EQ(nb[1], 0);
    EXPECT_EQ(nb[2], 768);
    EXPECT_EQ(nb[1] + nb[3], tb[1]);
    EXPECT_EQ(tb[1] + tb[3], 576 - WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    // Copy To and Move To hold the first page's item only.
    HWND menu = WinWindowFromID(frame, FID_MENU);
    EXPECT_EQ(PmTestMenuTexts(Submenu(menu, 293)), std::vector<std::string>{"Blank"});
    EXPECT_EQ(PmTestMenuTexts(Submenu(menu, 294)), std::vector<std::string>{"Blank"});
    // Unencrypted: Import and Export are greyed and cannot be chosen; the rest can.
    EXPECT_FALSE(PmTestChooseMenuItem(frame, 266));
    EXPECT_FALSE(PmTestChooseMenuItem(frame, 267));
    EXPECT_TRUE(PmTestChooseMenuItem(frame, 2000));
    EXPECT_TRUE(PmTestChooseMenuItem(frame, 272));
    PmTestPressButton(FindWindowById(frame, 263));
    EXPECT_EQ(g_run.commands, (std::vector<USHORT>{2000, 272, 263}));
    // The frame title follows the document's name.
    for (std::string name :
         {std::string("TresnikMini-----/home/me/keys/family.crp"), std::string("TresnikMini-----")}) {
      WinSetWindowText(frame, name.c_str());
      EXPECT_EQ(ShownTitle(frame), name);
    }
    EXPECT_EQ(g_run.saves, 0);
    EXPECT_TRUE(PmTestGrabPng(frame, PmTestScreenshotPath("kit/review_shell_main.png")));
    EXPECT_TRUE(PmTestChooseMenuItem(frame, 264));
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(PmTestDialogsShown(), std::vector<ULONG>{1200});
  // The dialog came after the frame was placed: centred, three quarters of 1024 x 768.
  EXPECT_EQ(frameAtDialog, (std::vector<LONG>{128, 96, 768, 576}));
  EXPECT_FALSE(enabledAtDialog);
  EXPECT_FALSE(g_run.encrypted);
  EXPECT_EQ(g_run.saves, 1);
  EXPECT_EQ(g_run.commands.back(), 264);
  EXPECT_FALSE(WinIsWindow(0, frame));
  EXPECT_FALSE(WinIsWindow(0, toolbar));
}

TEST_F(ReviewShell, EncryptedRunKeepsImportAndExportAndEndsWhenTheWindowIsClosed) {
  AnswerPassphrase("pass phrase", DID_OK);
  bool ran = false;
  int rc = PmTestRunMain(MiniMain, [&] {
    ran = true;
    EXPECT_TRUE(PmTestChooseMenuItem(g_run.frame, 266));
    EXPECT_TRUE(PmTestChooseMenuItem(g_run.frame, 267));
    EXPECT_EQ(g_run.commands, (std::vector<USHORT>{266, 267}));
    // The window manager's close button: WM_CLOSE reaches the client through the cell frame.
    PmTestWidgetOf(g_run.frame)->close();
    PmTestPumpUntilIdle();
    EXPECT_EQ(g_run.saves, 1);
    EXPECT_TRUE(WinIsWindow(0, g_run.frame));  // the program ends it, not the frame
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(g_run.encrypted);
  EXPECT_EQ(g_run.passphrase, "pass phrase");
  EXPECT_EQ(g_run.saves, 1);
}

TEST_F(ReviewShell, AFileNameOtherThanCrpAsksNothing) {
  for (std::string file : {"keys.xml", "keys", "notes.txt", "old.crp/keys"}) {
    SCOPED_TRACE(file);
    g_run = RunState{};
    g_run.commandLineFile = file;
    PmTestClearDialogs();
    EXPECT_EQ(PmTestRunMain(MiniMain, [] {}), 0);
    EXPECT_TRUE(PmTestDialogsShown().empty());
  }
  g_run = RunState{};
  g_run.commandLineFile = "dir.x/Keys.cRp";
  AnswerPassphrase("", DID_CANCEL);
  EXPECT_EQ(PmTestRunMain(MiniMain, [] {}), 0);
  EXPECT_EQ(PmTestDialogsShown(), std::vector<ULONG>{1200});
}

TEST_F(ReviewShell, TheTitleShowsAFileNameWithQtsPlaceholderAsTyped) {
  int rc = PmTestRunMain(MiniMain, [&] {
    // Qt takes [*] in a window title as the place of its modified mark and hides it, and a doubled
    // one as an escaped single, so both forms have to be escaped on the way to arrive as typed.
    for (std::string name :
         {std::string("TresnikMini-----/tmp/keys[*].crp"), std::string("TresnikMini-----a[*][*]b.xml")}) {
      WinSetWindowText(g_run.frame, name.c_str());
      EXPECT_EQ(ShownTitle(g_run.frame), name);
      char back[64] = "";
      WinQueryWindowText(g_run.frame, sizeof back, back);
      EXPECT_EQ(std::string(back), name);
    }
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(ReviewShell, ClosingTheMainWindowWhileTheDialogRunsIsRefused) {
  bool dialogStillUp = false;
  AnswerPassphrase("", DID_CANCEL, [&](HWND dlg) {
    PmTestWidgetOf(g_run.frame)->close();
    PmTestPumpUntilIdle();
    // Read before AnswerPassphrase presses the button, which would take the dialog down in any
    // case.
    dialogStillUp = WinIsWindowVisible(dlg);
  });
  bool ran = false;
  int rc = PmTestRunMain(MiniMain, [&] { ran = true; });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(dialogStillUp);
  EXPECT_TRUE(ran);  // the program went on into its loop
  EXPECT_EQ(g_run.saves, 0);
}

TEST_F(ReviewShell, CopiedTextIsMarkedSecretForClipboardManagers) {
  int rc = PmTestRunMain(MiniMain, [&] {
    ASSERT_TRUE(WinOpenClipbrd(0));
    void* block = nullptr;
    const std::string text = "s3cret";
    // One byte more for the NUL that ends CF_TEXT. Once set, the block belongs to the clipboard,
    // so it is not freed here.
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1), 0x212), 0u);
    std::memcpy(block, text.c_str(), text.size() + 1);
    WinEmptyClipbrd(0);
    EXPECT_TRUE(WinSetClipbrdData(0, reinterpret_cast<LHANDLE>(block), CF_TEXT, CFI_POINTER));
    WinCloseClipbrd(0);
    EXPECT_EQ(PmTestClipboardText(), text);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(ReviewShell, TheMenuBarWorksFromTheKeyboardByItsMnemonics) {
  int rc = PmTestRunMain(MiniMain, [&] {
    PmTestPressKey(Qt::Key_V, Qt::AltModifier);  // "~View"
    PmTestPressKey(Qt::Key_D);                   // "~Detail"
    PmTestPumpUntilIdle();
    EXPECT_EQ(g_run.commands, std::vector<USHORT>{272});
    PmTestPressKey(Qt::Key_F, Qt::AltModifier);  // "~File"
    PmTestPressKey(Qt::Key_X);                   // "E~xit..."
    PmTestPumpUntilIdle();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(g_run.commands, (std::vector<USHORT>{272, 264}));
  EXPECT_EQ(g_run.saves, 1);
}
