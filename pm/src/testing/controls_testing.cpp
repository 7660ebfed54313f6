// The tests' door to dialogs, controls, file dialogs and file drops.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QCompleter>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <deque>

#include "controls/control_classes.h"
#include "dialogs/filedlg_hook.h"
#include "drag/drop_target.h"
#include "pm/internal/bridge.h"
#include "pm/internal/window.h"
#include "testing_internal.h"

using namespace pm::internal;
using namespace pm::testing;

namespace {

struct DialogAnswer {
  ULONG id;
  std::function<void(HWND)> answer;
};
// Used strictly from the front: an answer whose id has not come up yet holds back those queued
// behind it.
std::deque<DialogAnswer> g_dialogAnswers;
std::vector<ULONG> g_dialogsShown;

struct FileAnswer {
  bool cancel = true;
  std::string name;
  std::string screenshot;
};
std::deque<FileAnswer> g_fileAnswers;
std::vector<PmTestFileDialog> g_fileDialogs;

// Returns false for a widget that is not a frame window, which leaves it to the next modal
// handler. A frame that the front answer does not name is recorded and closed with Escape, and
// that answer stays queued for a later dialog.
bool AnswerDialog(QWidget* shown) {
  const HWND hwnd = HandleOf(shown);
  Window* w = Find(hwnd);
  if (!w || !w->isFrame) return false;
  g_dialogsShown.push_back(w->id);
  if (!g_dialogAnswers.empty() && g_dialogAnswers.front().id == w->id) {
    auto answer = std::move(g_dialogAnswers.front().answer);
    // Taken off the queue before it runs: the answer may open a further dialog, which comes back
    // through here and must find the next entry in front.
    g_dialogAnswers.pop_front();
    PmTestPumpUntilIdle();
    if (answer) answer(hwnd);
    return true;
  }
  QTest::keyClick(shown, Qt::Key_Escape);
  return true;
}

void AnswerFileDialog(QFileDialog* dlg) {
  if (LeaveOpenIfAsked()) return;
  PmTestFileDialog record;
  record.title = FromQt(dlg->windowTitle());
  record.folder = FromQt(dlg->directory().absolutePath());
  for (const QString& f : dlg->nameFilters()) record.filters.push_back(FromQt(f));
  // The default cancels, so a file dialog no test has announced is closed instead of holding up
  // the run.
  FileAnswer a;
  if (!g_fileAnswers.empty()) {
    a = g_fileAnswers.front();
    g_fileAnswers.pop_front();
  }
  auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (a.cancel || !edit) {
    record.cancelled = true;
    g_fileDialogs.push_back(record);
    QTest::keyClick(dlg, Qt::Key_Escape);
    return;
  }
  record.typed = a.name;
  g_fileDialogs.push_back(record);
  if (!a.screenshot.empty()) {
    // The folder is listed in the background; a person looks once it shows.
    auto* view = dlg->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    // The list counts as settled when two looks in a row find the same number of rows, and not
    // zero: 0, 3, 7, 7 ends at the fourth look. An empty folder uses up the two seconds, and the
    // picture is taken all the same.
    int rows = -1;
    (void)QTest::qWaitFor(
        [view, &rows] {
          const int now = view ? view->model()->rowCount(view->rootIndex()) : 0;
          const bool settled = now > 0 && now == rows;
          rows = now;
          if (!settled) QTest::qWait(60);  // and sorted
          return settled || !view;
        },
        2000);
    PmTestSavePng(dlg->grab().toImage(), a.screenshot);
  }
  // The name field has the focus, as it has for a person: without it the dialog takes
  // each typed name for a choice in its list and puts the bare file name back.
  QApplication::setActiveWindow(dlg);
  edit->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(edit, Qt::LeftButton);
  // Selects whatever name the dialog put there, so that the typing replaces it instead of adding
  // to it.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, ToQt(a.name));
  // A person closes the completion list, then presses the dialog's accept button.
  if (QCompleter* c = edit->completer(); c && c->popup() && c->popup()->isVisible())
    QTest::keyClick(c->popup(), Qt::Key_Escape);
  // Enter takes the name; a name in another folder may first take the dialog there,
  // and then its accept button takes it.
  QTest::keyClick(edit, Qt::Key_Return);
  // Enter may already have closed the dialog; then there is no button left to press.
  auto* box = dlg->isVisible() ? dlg->findChild<QDialogButtonBox*>() : nullptr;
  for (QAbstractButton* b : box ? box->buttons() : QList<QAbstractButton*>()) {
    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
      QTest::mouseClick(b, Qt::LeftButton);
      break;
    }
  }
  // A name the dialog will not take leaves it open: give up as a person would.
  if (dlg->isVisible()) {
    // The record went in before the typing, so it is changed in place; its typed field still holds
    // the name that was tried.
    g_fileDialogs.back().cancelled = true;
    QTest::keyClick(dlg, Qt::Key_Escape);
  }
}

// The static object below registers both handlers before main runs, so a test needs no set-up
// call.
struct Installer {
  Installer() {
    AddModalHandler(AnswerDialog);
    pm::dialogs::SetFileDialogHook(AnswerFileDialog);
  }
} g_installer;

// An unknown handle gives (0, 0), which does no harm in PmTestPressButton: the click looks the
// same handle up again and finds no window to send to.
QPoint Middle(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? QPoint(w->cx / 2, w->cy / 2) : QPoint();
}

}  // namespace

void PmTestAnswerNextDialog(ULONG id, std::function<void(HWND)> answer) {
  g_dialogAnswers.push_back({id, std::move(answer)});
}
const std::vector<ULONG>& PmTestDialogsShown() { return g_dialogsShown; }
void PmTestClearDialogs() {
  g_dialogsShown.clear();
  g_dialogAnswers.clear();
}

void PmTestPressButton(HWND button) {
  const QPoint m = Middle(button);
  PmTestClick(button, m.x(), m.y());
  PmTestPumpUntilIdle();
}

// Replaces the text through real input, so the field sees the same clicks and keys as from a
// person. The click gives it the focus, at most 8 units from its left edge; a field 10 wide is
// clicked at 5.
void PmTestSetText(HWND field, const std::string& text) {
  Window* w = Find(field);
  if (!w) return;
  PmTestClick(field, std::min<LONG>(8, w->cx / 2), w->cy / 2);
  PmTestPressKey(Qt::Key_A, Qt::ControlModifier, field);
  // Needed for an empty text, where nothing is typed afterwards to replace the selection.
  PmTestPressKey(Qt::Key_Delete, 0, field);
  if (!text.empty()) PmTestTypeText(text, field);
}

void PmTestPickListItem(HWND listbox, LONG index) {
  auto* list = qobject_cast<QListWidget*>(PmTestWidgetOf(listbox));
  if (!list || index < 0 || index >= list->count()) return;
  QListWidgetItem* item = list->item(index);
  // Must come before the click position is worked out, since visualItemRect depends on how far the
  // list is scrolled.
  list->scrollToItem(item);
  ClickAt(LocateWidget(list->viewport(), list->visualItemRect(item).center()));
  PmTestPumpUntilIdle();
}

// The sign picks the key and the size the number of presses: -3 presses Down three times, and 0
// only clicks the field.
void PmTestSpin(HWND spinbutton, int steps) {
  Window* w = Find(spinbutton);
  if (!w) return;
  PmTestClick(spinbutton, std::min<LONG>(8, w->cx / 2), w->cy / 2);
  for (int i = 0; i < std::abs(steps); ++i)
    PmTestPressKey(steps > 0 ? Qt::Key_Up : Qt::Key_Down, 0, spinbutton);
}

bool PmTestClickNotebookTab(HWND notebook, ULONG pageId) {
  int index = -1;
  QTabBar* tabs = pm::controls::NotebookTabBar(notebook, pageId, &index);
  if (!tabs || index < 0) return false;
  ClickAt(LocateWidget(tabs, tabs->tabRect(index).center()));
  PmTestPumpUntilIdle();
  return true;
}

void PmTestAnswerNextFileDialog(const std::string& name, const std::string& screenshotPath) {
  // The false is the cancel flag: this entry types the name. Typed and cancelled answers share one
  // queue and are used up in the order they were added.
  g_fileAnswers.push_back({false, name, screenshotPath});
}
void PmTestCancelNextFileDialog() { g_fileAnswers.push_back({true, {}, {}}); }
const std::vector<PmTestFileDialog>& PmTestFileDialogs() { return g_fileDialogs; }
void PmTestClearFileDialogs() {
  g_fileDialogs.clear();
  g_fileAnswers.clear();
}

// Plays a whole drag as Qt would deliver it: enter, move, then either drop or leave. The events go
// through sendEvent, so application-wide event filters see them, and each is handled before the
// next is made; that is why the MIME data can live on the stack.
PmTestDropResult PmTestDropFiles(HWND hwnd, LONG x, LONG y, const std::vector<std::string>& paths) {
  PmTestDropResult result;
  Window* w = Find(hwnd);
  if (!w || !w->widget) return result;
  PmTestPumpUntilIdle();
  QWidget* top = w->widget->window();
  const QPoint inTop = w->widget->mapTo(top, ToQtPoint(*w, POINTL{x, y}));
  // The receiver Qt would pick: the widget under the point that takes drops, else the window.
  QWidget* receiver = top->childAt(inTop);
  while (receiver && !receiver->acceptDrops() && !receiver->isWindow()) receiver = receiver->parentWidget();
  if (!receiver || !receiver->acceptDrops()) receiver = top;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls.push_back(QUrl::fromLocalFile(ToQt(p)));
  QMimeData mime;
  mime.setUrls(urls);
  // Each widget expects positions in its own coordinates, and inTop is in those of the top window.
  const QPoint at = receiver->mapFrom(top, inTop);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(receiver, &enter);
  QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(receiver, &move);
  // The move decides, not the enter: the drop filter accepts an enter over any window with a
  // handle, and asks the target itself only on a move.
  result.accepted = move.isAccepted();
  if (result.accepted) {
    QDropEvent drop(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &drop);
    result.dropped = drop.isAccepted();
  } else {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(receiver, &leave);
  }
  PmTestPumpUntilIdle();
  return result;
}

// Returns a copy, so a test can keep the list across PmTestForgetConversations.
std::vector<std::pair<ULONG, ULONG>> PmTestEndedConversations() { return pm_drag::EndedConversations(); }
void PmTestForgetConversations() { pm_drag::ForgetConversations(); }
