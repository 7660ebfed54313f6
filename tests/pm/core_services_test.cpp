// Services: the clipboard, message boxes, starting programs, paths, resources and file icons.
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include "core_fixture.h"
#include "pm/filedlg.h"
#include "pm/src/testing/testing_internal.h"

namespace {

// The shell's way: a shared block of length + 1 bytes handed to the clipboard.
bool CopyToClipboard(HAB hab, const std::string& text) {
  // From here on each way out closes the clipboard again; left open, it would refuse the next
  // WinOpenClipbrd.
  if (!WinOpenClipbrd(hab)) return false;
  void* block = nullptr;
  // The call returns 0 on success, so a nonzero result takes the failure branch.
  if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                        PAG_COMMIT | OBJ_GIVEABLE | PAG_WRITE)) {
    WinCloseClipbrd(hab);
    return false;
  }
  // The extra byte copies the final zero, which is all that tells the reader where the text ends.
  std::memcpy(block, text.c_str(), text.size() + 1);
  WinEmptyClipbrd(hab);
  // The block is handed over here and not freed by this function.
  BOOL ok = WinSetClipbrdData(hab, reinterpret_cast<LHANDLE>(block), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(hab);
  return ok;
}

// Copies the text into a string before closing, since the clipboard's block is only to be used
// while it is open. The two marker results keep a refused open and missing text apart from an
// empty text.
std::string ReadClipboard(HAB hab) {
  if (!WinOpenClipbrd(hab)) return "<closed>";
  auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
  std::string out = text ? text : "<none>";
  WinCloseClipbrd(hab);
  return out;
}

// Polls for the file that the argument dump program writes. Its first line is argc, followed by
// argc - 1 arguments and the working directory, so a complete file has argc + 1 lines: 3 for argc
// 2. An argument with a line break would upset that count. Gives up after 200 rounds of 20 ms,
// about 4 s, with an empty list; pumping instead of sleeping keeps the event loop running
// meanwhile.
std::vector<std::string> WaitForLines(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The empty check comes first because the file may not exist yet, and lines[0] would then be
    // out of range.
    if (!lines.empty() && lines.size() >= static_cast<std::size_t>(std::stoi(lines[0])) + 1) return lines;
    PmTestPumpFor(20);
  }
  return {};
}

}  // namespace

TEST_F(PmCoreTest, ClipboardTextGoesOutAndComesBackByteForByte) {
  EXPECT_EQ(0x212, PAG_COMMIT | OBJ_GIVEABLE | PAG_WRITE);
  for (std::string text : {std::string("s3cr3t pass"), std::string(), std::string("caf\xc3\xa9"),
                           std::string("not utf-8: \xff\xfe")}) {
    ASSERT_TRUE(CopyToClipboard(hab_, text));
    EXPECT_EQ(ReadClipboard(hab_), text);
    EXPECT_EQ(PmTestClipboardText(), text);
  }
  // While the clipboard is open nobody else opens it; closed, nothing can be set.
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  EXPECT_FALSE(WinOpenClipbrd(hab_));
  EXPECT_TRUE(WinCloseClipbrd(hab_));
  EXPECT_FALSE(WinSetClipbrdData(hab_, 0, CF_TEXT, CFI_POINTER));
  // Another program's text is read too.
  PmTestSetClipboardText("from elsewhere");
  EXPECT_EQ(ReadClipboard(hab_), "from elsewhere");
}

TEST_F(PmCoreTest, MessageBoxIsAnsweredByItsButtonAndRecorded) {
  EXPECT_EQ(0x46, MB_CANCEL | MB_ICONHAND);
  PmTestClearMessageBoxes();
  // The answer is set up beforehand, because WinMessageBox does not return until the box is
  // answered.
  PmTestAnswerNextMessageBox(MBID_CANCEL);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "INVALID FILE NAME! Use a different file name", "Error Message", 0,
                          0x46),
            static_cast<ULONG>(MBID_CANCEL));
  PmTestAnswerNextMessageBox(MBID_NO);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Sure?", "Question", 0, MB_YESNO | MB_ICONQUESTION),
            static_cast<ULONG>(MBID_NO));
  // Nobody asked: Escape answers it.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Go on?", "Question", 0, MB_OKCANCEL),
            static_cast<ULONG>(MBID_CANCEL));
  // The box that nobody prepared an answer for is recorded too, which makes three, in the order
  // shown.
  const auto& boxes = PmTestMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, "Error Message");
  EXPECT_EQ(boxes[0].text, "INVALID FILE NAME! Use a different file name");
  EXPECT_EQ(boxes[0].buttons.size(), 1u);
  EXPECT_EQ(boxes[0].style, 0x46u);
  EXPECT_EQ(boxes[1].buttons.size(), 2u);
  EXPECT_EQ(boxes[1].answer, static_cast<ULONG>(MBID_NO));
}

TEST_F(PmCoreTest, StartedProgramGetsItsArgumentUnchangedAndLeavesNoZombie) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string out = dir.filePath("args.txt").toStdString();
  // Set before the start, as the child finds its output path in the environment it inherits.
  setenv("TN_ARGDUMP_OUT", out.c_str(), 1);
  const std::string program = TN_ARGDUMP;
  // Spaces, quotes, $HOME, the semicolon and the star would all be changed or acted on if a shell
  // parsed the argument.
  const std::string argument = "http://x.example/a b?\"quoted\" 'single' $HOME; rm -rf *";
  // The argument block is the program name, a zero, the argument, a zero and a closing zero. The
  // child therefore sees argc 2, with the whole argument as argv[1].
  std::string args = program + '\0' + argument + '\0' + '\0';
  char failed[256] = "";
  RESULTCODES rc{};
  ASSERT_EQ(DosExecPgm(failed, sizeof failed, EXEC_ASYNCRESULT, args.data(), nullptr, &rc, program.c_str()),
            static_cast<APIRET>(NO_ERROR));
  std::vector<std::string> lines = WaitForLines(out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[1], argument);
  // The child is reaped by the layer: waiting for it ourselves finds nothing left.
  pid_t pid = static_cast<pid_t>(rc.codeTerminate);
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child is still running, so this waits at most about 2
  // s for it to end.
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) PmTestPumpFor(20);
  PmTestPumpFor(300);
  // Cleared so that the ECHILD checked below can only come from the next waitpid.
  errno = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // A program that does not exist is an error, and names itself.
  std::string missing = "/nonexistent/program";
  std::string margs = missing + '\0' + "x" + '\0' + '\0';
  EXPECT_NE(DosExecPgm(failed, sizeof failed, EXEC_ASYNCRESULT, margs.data(), nullptr, &rc, missing.c_str()),
            static_cast<APIRET>(NO_ERROR));
  EXPECT_STREQ(failed, missing.c_str());
  unsetenv("TN_ARGDUMP_OUT");
}

// A name without "/" is looked up along PATH only: a program of that name in the current
// directory (a downloads folder, say) is never the one started.
TEST_F(PmCoreTest, ABareNameIsLookedUpAlongThePathOnly) {
  QTemporaryDir here, onPath;
  ASSERT_TRUE(here.isValid() && onPath.isValid());
  const std::string out = here.filePath("args.txt").toStdString();
  const std::string planted = here.filePath("planted-ran").toStdString();
  setenv("TN_ARGDUMP_OUT", out.c_str(), 1);
  ASSERT_TRUE(QFile::copy(TN_ARGDUMP, onPath.filePath("tool")));
  // "tool" exists both here and on the PATH, "only-here" just in this directory. Either script
  // leaves the planted file if it is run.
  for (const char* name : {"tool", "only-here"}) {
    std::ofstream script(here.filePath(name).toStdString());
    script << "#!/bin/sh\ntouch '" << planted << "'\n";
    // Closed before any start, so that the script is complete on disk and no longer open for
    // writing.
    script.close();
    // Without the execute permission the scripts could not run anyway, and the test would prove
    // nothing.
    QFile::setPermissions(here.filePath(name), QFile::ExeOwner | QFile::ReadOwner);
  }
  // Kept as a copy, since setenv may invalidate the pointer that getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (onPath.path().toStdString() + ":" + oldPath).c_str(), 1);
  char before[4096];
  ASSERT_TRUE(getcwd(before, sizeof before));
  ASSERT_EQ(chdir(here.path().toUtf8().constData()), 0);
  char failed[256] = "";
  RESULTCODES rc{};
  const std::string bare = std::string("tool") + '\0' + "----" + '\0' + '\0';
  // Directory and PATH belong to the whole process. Both results are therefore only stored here
  // and asserted after the restore below, as a failing ASSERT returns at once and would leave
  // later tests in the wrong directory.
  const APIRET started = DosExecPgm(failed, sizeof failed, EXEC_ASYNCRESULT, bare.data(), nullptr, &rc, "tool");
  const std::string onlyHere = std::string("only-here") + '\0' + "x" + '\0' + '\0';
  const APIRET notFound =
      DosExecPgm(failed, sizeof failed, EXEC_ASYNCRESULT, onlyHere.data(), nullptr, &rc, "only-here");
  ASSERT_EQ(chdir(before), 0);
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("TN_ARGDUMP_OUT");
  ASSERT_EQ(started, static_cast<APIRET>(NO_ERROR));
  const std::vector<std::string> lines = WaitForLines(out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "----");
  EXPECT_EQ(lines[2], here.path().toStdString());  // it runs in the caller's directory
  EXPECT_EQ(notFound, static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
  EXPECT_STREQ(failed, "only-here");
  // Gives a wrongly started script time to leave its file before the check that there is none.
  PmTestPumpFor(300);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(planted)));
}

TEST_F(PmCoreTest, QueryPathInfoGivesTheFullName) {
  QTemporaryDir dir;
  std::string folder = dir.path().toStdString();
  char buf[260];
  ASSERT_EQ(DosQueryPathInfo(folder.c_str(), FIL_QUERYFULLNAME, buf, sizeof buf),
            static_cast<APIRET>(NO_ERROR));
  EXPECT_EQ(std::string(buf), folder);
  char tiny[4];
  // A name that does not fit is reported as an error, not cut as WinLoadString does.
  EXPECT_EQ(DosQueryPathInfo(folder.c_str(), FIL_QUERYFULLNAME, tiny, sizeof tiny),
            static_cast<APIRET>(ERROR_BUFFER_OVERFLOW));
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // The file need not exist: a relative name is simply completed with the working directory.
  ASSERT_EQ(DosQueryPathInfo("no-such-file", FIL_QUERYFULLNAME, buf, sizeof buf),
            static_cast<APIRET>(NO_ERROR));
  EXPECT_EQ(std::string(buf), std::string(cwd) + "/no-such-file");
}

TEST_F(PmCoreTest, ResourcesLoadStringsMessagesAndImages) {
  PmAddStringResource(0, 257, "Load a key ring file");
  PmAddMessageResource(0, 1500, "INVALID FILE NAME! Use a different file name");
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QByteArray png;
  {
    // The inner block ends the buffer's life, so png is complete before its bytes are copied.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
  }
  PmImageDef image;
  // With a theme name that should match nothing, the picture has to come from the PNG bytes, hence
  // the 16 x 16 expected below.
  image.themeIcon = "tnpad-no-such-theme-icon";
  image.data.assign(png.begin(), png.end());
  PmAddBitmapResource(0, 258, image);
  PmAddPointerResource(0, 240, image);
  char buf[80];
  // The length leaves out the final zero, unlike that of PrfQueryProfileString: 20 characters give
  // 20.
  EXPECT_EQ(WinLoadString(hab_, 0, 257, sizeof buf, buf), 20);
  EXPECT_STREQ(buf, "Load a key ring file");
  EXPECT_EQ(WinLoadString(hab_, 0, 257, 5, buf), 4);  // cut to the buffer
  EXPECT_STREQ(buf, "Load");
  // An unknown id gives length 0 and also empties the buffer, which still held "Load".
  EXPECT_EQ(WinLoadString(hab_, 0, 999, sizeof buf, buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(WinLoadMessage(hab_, 0, 1500, sizeof buf, buf), 44);
  HBITMAP bmp = GpiLoadBitmap(0, 0, 258, 0, 0);
  ASSERT_NE(bmp, 0u);
  BITMAPINFOHEADER2 hdr{};
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(bmp, &hdr));
  EXPECT_EQ(hdr.cx, 16u);
  EXPECT_EQ(hdr.cy, 16u);
  EXPECT_TRUE(GpiDeleteBitmap(bmp));
  // The handle is dead after the first deletion, so a second one is refused.
  EXPECT_FALSE(GpiDeleteBitmap(bmp));
  HPOINTER ptr = WinLoadPointer(HWND_DESKTOP, 0, 240);
  EXPECT_NE(ptr, 0u);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 241), 0u);
  HBITMAP check = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(check, &hdr));
  EXPECT_GT(hdr.cy, 0u);
  GpiDeleteBitmap(check);
  PmClearResources();
}

TEST_F(PmCoreTest, FileIconsForImagesOtherFilesAndMissingFiles) {
  QTemporaryDir dir;
  QString ico = dir.filePath("key.png");
  QImage img(24, 24, QImage::Format_ARGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(ico, "PNG"));
  QString text = dir.filePath("notes.txt");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  QString broken = dir.filePath("broken.ico");
  QFile b(broken);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write("not an icon");
  b.close();
  HPOINTER own = WinLoadFileIcon(ico.toUtf8().constData(), FALSE);
  // A damaged icon file gives no icon, while the ordinary text file below does get one.
  EXPECT_EQ(WinLoadFileIcon(broken.toUtf8().constData(), FALSE), 0u);
  EXPECT_NE(own, 0u);
  EXPECT_NE(WinLoadFileIcon(text.toUtf8().constData(), FALSE), 0u);
  EXPECT_EQ(WinLoadFileIcon(dir.filePath("missing.ico").toUtf8().constData(), FALSE), 0u);
  EXPECT_TRUE(WinFreeFileIcon(own));
}

namespace {

// A person who keeps a modal window open and watches the program: a timer of 100 ms and
// a posted message go on arriving; after the third tick the person presses Escape.
struct Watcher {
  // Static, because a window procedure is a plain function without captured state; the test resets
  // these values before each modal loop.
  static inline int ticks = 0;
  static inline bool postedInModal = false;
  static inline bool keepBoxOpen = false;
  static inline bool closedByDeadline = false;
  static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Counts only while a modal widget is active, so a message delivered before or after the modal
    // loop does not pass for one delivered inside it.
    if (msg == WM_USER + 1 && QApplication::activeModalWidget()) postedInModal = true;
    // The test for exactly 3 presses Escape once per run, even if further ticks arrive before the
    // window has closed.
    if (msg == WM_TIMER && ++ticks == 3) PmTestPressKey(Qt::Key_Escape);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
};

}  // namespace

TEST_F(PmCoreTest, TimersAndPostedMessagesGoOnWhileQtRunsAModalLoop) {
  ASSERT_TRUE(WinRegisterClass(hab_, "Test.Watcher", Watcher::Proc, 0, 0));
  HWND w =
      WinCreateWindow(HWND_DESKTOP, "Test.Watcher", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(w, 0u);
  // The message box stays open for the person, not for the tests' door.
  pm::testing::AddModalHandler(
      [](QWidget* shown) { return Watcher::keepBoxOpen && qobject_cast<QMessageBox*>(shown); });
  struct Loop {
    const char* what;
    std::function<void()> run;
  };
  // The second entry opens a plain QDialog without going through the window layer, so delivery
  // must not depend on the layer's own message box call.
  const std::vector<Loop> loops = {
      {"a message box", [] { WinMessageBox(HWND_DESKTOP, 0, "Wait", "Waiting", 0, MB_OK); }},
      {"any dialog of Qt's",
       [] {
         QDialog dialog;
         dialog.exec();
       }},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.what);
    Watcher::ticks = 0;
    Watcher::postedInModal = Watcher::closedByDeadline = false;
    Watcher::keepBoxOpen = true;
    ASSERT_TRUE(WinStartTimer(hab_, w, 7, 100));
    // Posted before the modal loop starts and not pumped here, so it is still queued when the
    // window opens.
    ASSERT_TRUE(WinPostMsg(w, WM_USER + 1, nullptr, nullptr));
    // Should nothing arrive, the window is closed after 5 s all the same.
    QTimer deadline;
    // Turns a hang into a failure: run() would otherwise never return if no tick came to press
    // Escape. The timer is local to the pass, so it cannot fire into the next one.
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        Watcher::closedByDeadline = true;
        modal->close();
      }
    });
    deadline.start(5000);
    loop.run();
    // The handler added above stays registered; with the flag off it no longer claims message
    // boxes.
    Watcher::keepBoxOpen = false;
    WinStopTimer(hab_, w, 7);
    EXPECT_FALSE(Watcher::closedByDeadline);
    // At least 3, since another tick may arrive between the key press and the end of the loop.
    EXPECT_GE(Watcher::ticks, 3);
    EXPECT_TRUE(Watcher::postedInModal);
  }
  WinDestroyWindow(w);
}

// The program ending while Qt runs a modal loop (a stop request handled inside it): the
// loop's window closes as if cancelled and WM_QUIT stays queued for the program's loop.
TEST_F(PmCoreTest, AQuitPostedDuringAQtModalLoopEndsItAndWaitsForTheProgramsLoop) {
  struct Loop {
    const char* what;
    std::function<void()> run;
  };
  FILEDLG fd{};
  // The structure carries its own size and must have it set before the call.
  fd.cbSize = sizeof fd;
  fd.fl = FDS_OPEN_DIALOG;
  const std::vector<Loop> loops = {
      {"a message box",
       [] {
         EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Go on?", "Question", 0, MB_OKCANCEL),
                   static_cast<ULONG>(MBID_CANCEL));
       }},
      {"a file dialog",
       [&fd] {
         // The outcome is read from lReturn in the structure, which is why the lambda captures fd
         // by reference.
         WinFileDlg(HWND_DESKTOP, 0, &fd);
         EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL));
       }},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.what);
    bool shown = false, closedByDeadline = false;
    // Registered before run(), which blocks; the callback then posts WM_QUIT from inside the modal
    // loop.
    PmTestLeaveNextModalOpen([&shown] {
      shown = true;
      WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&closedByDeadline] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        closedByDeadline = true;
        modal->close();
      }
    });
    deadline.start(5000);
    loop.run();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(closedByDeadline);
    QMSG quit{};
    // Proves that the modal loop did not swallow the WM_QUIT, and takes it off the queue. Left
    // there, it would still be waiting when the next pass opens its window, and that pass would no
    // longer test its own quit.
    EXPECT_TRUE(WinPeekMsg(hab_, &quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}
