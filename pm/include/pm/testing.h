// The tests' door to the window layer. The program never includes this header.
// Everything here acts as a person at the screen would, through real Qt input events on
// the windows' widgets, on Qt's offscreen platform.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "pm/pm.h"

// ---- running, pumping, watching ---------------------------------------------
// The desktop is Qt's primary screen: 800 x 800 on the offscreen platform unless a test
// runs with ENV "QT_QPA_PLATFORM=offscreen:configfile=${TN_SOURCE_DIR}/tests/pm/offscreen_1024x768.json"
// (or offscreen_800x600.json) in its tn_test.

// Runs a program's entry function in-process. script runs inside the program's message
// loop the first time the loop goes idle; when it returns and the program still runs,
// WM_QUIT is posted. Returns the entry's exit code.
int PmTestRunMain(const std::function<int()>& entry, const std::function<void()>& script);

// Processes Qt events and dispatches queued PM messages until nothing is left to do.
// A WM_QUIT stays in the queue for the program's own loop.
void PmTestPumpUntilIdle();
// Pumps for the given time (timers fire in it), then until idle.
void PmTestPumpFor(int milliseconds);

// One delivery to a window procedure.
struct PmTestMsg {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  bool posted;  // from the queue or from input; false for WinSendMsg
};
// Records the deliveries to the given windows (all windows when empty) while it lives.
class PmTestSpy {
 public:
  explicit PmTestSpy(std::vector<HWND> windows = {});
  ~PmTestSpy();
  PmTestSpy(const PmTestSpy&) = delete;
  PmTestSpy& operator=(const PmTestSpy&) = delete;
  // The deliveries so far, and forgets them; only the listed messages when filter is set.
  std::vector<PmTestMsg> Take(const std::vector<ULONG>& filter = {});
  void Watch(HWND hwnd);

 private:
  std::vector<HWND> windows_;
  std::vector<PmTestMsg> log_;
};

// ---- mouse and keyboard -----------------------------------------------------
// Points are in the window's PM coordinates. Buttons: 1 left, 2 right, 3 middle.
void PmTestMouseMove(HWND hwnd, LONG x, LONG y);
void PmTestClick(HWND hwnd, LONG x, LONG y, int button = 1);
void PmTestDoubleClick(HWND hwnd, LONG x, LONG y, int button = 1);
// Presses at from, moves in steps to to, releases; works when the press starts a modal
// loop (WinTrackRect). With escape set, Escape is pressed before the release instead of
// releasing at the end point first (the release then comes after the Escape).
void PmTestDrag(HWND hwnd, POINTL from, POINTL to, int steps = 8, bool escape = false);
// Presses button 1 at a point, then the keys (Qt::Key values) while it is down, then
// releases it where it was pressed: for keyboard moves inside WinTrackRect.
void PmTestPressThenKeys(HWND hwnd, POINTL at, const std::vector<int>& keys);
// Presses a key (a Qt::Key) with modifiers on the focus window, or on hwnd's widget.
void PmTestPressKey(int qtKey, int qtModifiers = 0, HWND hwnd = 0);
void PmTestTypeText(const std::string& text, HWND hwnd = 0);
// Presses a key as a keyboard layout reports it: the key, the text it made and the
// modifiers held (AltGr's "@" comes as Qt::GroupSwitchModifier on X11, as Ctrl+Alt elsewhere).
void PmTestPressKeyTyping(int qtKey, const std::string& text, int qtModifiers, HWND hwnd = 0);
// Runs steps one after the other from Qt's event loop, each starting before the previous
// one returns, so input can go on inside a modal loop that an earlier step opened.
// Returns when all have run.
void PmTestRunSteps(const std::vector<std::function<void()>>& steps);

// ---- menus ------------------------------------------------------------------
// Chooses the item with identifier id with the mouse: in a frame's menu bar (hwnd is the
// frame or its FID_MENU), opening the submenus on the way, or in a pop-up menu that is
// showing (hwnd is the menu window). False when the item is not found or is disabled.
bool PmTestChooseMenuItem(HWND hwnd, USHORT id);
// The menu window showing as a pop-up right now, or 0.
HWND PmTestShownPopupMenu();
// The texts of a menu's items as Qt shows them ("&" for the mnemonic), for checking.
std::vector<std::string> PmTestMenuTexts(HWND menu);

// ---- message boxes ----------------------------------------------------------
struct PmTestMessageBox {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  ULONG style;  // the MB_ style it was asked for
  ULONG answer;
};
// The next message box is answered with button mbid (MBID_OK, MBID_CANCEL ...) by a
// mouse click on that button. A box that nobody asked for is answered with Escape.
void PmTestAnswerNextMessageBox(ULONG mbid);
// Every message box shown so far, in order; cleared by PmTestClearMessageBoxes.
const std::vector<PmTestMessageBox>& PmTestMessageBoxes();
void PmTestClearMessageBoxes();

// ---- URLs --------------------------------------------------------------------
// In a test no URL reaches the desktop: every URL PmOpenUrl would open is recorded here
// instead, in order; cleared by PmTestClearOpenedUrls.
const std::vector<std::string>& PmTestOpenedUrls();
void PmTestClearOpenedUrls();

// ---- clipboard and screenshots -------------------------------------------------
std::string PmTestClipboardText();
void PmTestSetClipboardText(const std::string& text);
// Grabs the window (a top-level frame with a title bar like the desktop would draw it)
// into a PNG file, written whole or not at all; returns false when it cannot.
bool PmTestGrabPng(HWND hwnd, const std::string& path);
// The same picture in memory; a null image when it cannot be grabbed.
class QImage;
QImage PmTestGrabImage(HWND hwnd);
// Saves a picture as a PNG file, whole or not at all; false when it cannot.
bool PmTestSavePng(const QImage& image, const std::string& path);
// A path in the build tree for a screenshot: $TN_BINARY_DIR/screenshots/name (the
// temporary folder's screenshots/ when that is not set, never the working folder).
std::string PmTestScreenshotPath(const std::string& name);
// The Qt widget behind a window, for the rare check input cannot make.
class QWidget;
QWidget* PmTestWidgetOf(HWND hwnd);

// ---- dialogs, fields, buttons, lists, notebooks, file dialogs, drops -------
// The next dialog with identifier id is handed to answer(hwndDlg) once it shows, after its
// WM_INITDLG; answer works it as a person would (the calls below). A dialog nobody asked
// for is cancelled with Escape.
void PmTestAnswerNextDialog(ULONG id, std::function<void(HWND)> answer);
// The identifiers of the dialogs shown so far, in order.
const std::vector<ULONG>& PmTestDialogsShown();
void PmTestClearDialogs();
// Clicks into an entry field (or spin button, MLE) and types text over what it held.
void PmTestSetText(HWND field, const std::string& text);
// Clicks a push button or check box in its middle.
void PmTestPressButton(HWND button);
// Clicks item index of a list box (scrolled into view first).
void PmTestPickListItem(HWND listbox, LONG index);
// Clicks into a spin button and presses the up (steps > 0) or down arrow key |steps| times.
void PmTestSpin(HWND spinbutton, int steps);
// Clicks the tab of a notebook page; false when the page is unknown.
bool PmTestClickNotebookTab(HWND notebook, ULONG pageId);

// What a file dialog showed and how it was answered.
struct PmTestFileDialog {
  std::string title;
  std::string folder;
  std::vector<std::string> filters;
  std::string typed;  // the name typed in; empty when cancelled
  bool cancelled = false;
};
// The next file dialog gets name typed into its name field and Enter (then its accept
// button when it still shows); an absolute name or one relative to the folder it shows.
// With a screenshot path, the dialog is first saved there as a PNG once its folder shows.
void PmTestAnswerNextFileDialog(const std::string& name, const std::string& screenshotPath = {});
// The next file dialog is cancelled with Escape, as is one nobody asked for.
void PmTestCancelNextFileDialog();
// The next message box or file dialog is left open, as by a person who walked away;
// whenShown runs once it shows.
void PmTestLeaveNextModalOpen(std::function<void()> whenShown);
const std::vector<PmTestFileDialog>& PmTestFileDialogs();
void PmTestClearFileDialogs();

// Drags files (absolute paths) from outside onto point (x, y) of the window, in its PM
// coordinates, and lets them go there when the window under the point accepts them.
struct PmTestDropResult {
  bool accepted = false;  // the DM_DRAGOVER answer let the drop happen
  bool dropped = false;   // the drop was delivered
};
PmTestDropResult PmTestDropFiles(HWND hwnd, LONG x, LONG y, const std::vector<std::string>& paths);
// The DM_ENDCONVERSATION messages targets sent back to the drag's source: (item, DMFL_*).
std::vector<std::pair<ULONG, ULONG>> PmTestEndedConversations();
void PmTestForgetConversations();

// ---- the container control ----------------------------------------------
// Where a person sees a record of a container: its cell in the column `field`, or with
// no field its icon text (icon view) or first shown column (detail view); the record
// is scrolled into sight first. In the container's PM coordinates; false when the
// record is not shown (hidden by a filter, or not in the container).
bool PmTestRecordPoint(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field, POINTL* where);
// Clicks (button 1 left, 2 right) or double-clicks that cell with the mouse.
bool PmTestClickRecord(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field = nullptr, int button = 1);
bool PmTestDoubleClickRecord(HWND hwndCnr, const RECORDCORE* rec, const FIELDINFO* field = nullptr);
