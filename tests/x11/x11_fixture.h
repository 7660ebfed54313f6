// The window layer and the kit on a real X display with a window manager. Clicks are the
// X server's (xdotool), and what is on top or active is asked of the X server, not of Qt:
// the offscreen platform has no stacking to ask.
#pragma once
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "kit/kit.h"
#include "kit_demo.h"
#include "pm/testing.h"

class X11Test : public ::testing::Test {
 public:
  static MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) Commands().push_back(SHORT1FROMMP(mp1));
    if (msg == WM_BUTTON1DOWN) ++PaneClicks();
    if (msg == WM_COMMAND) return nullptr;
    return CallPreviousProc(hwnd, msg, mp1, mp2);
  }
  static MRESULT EXPENTRY PaneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN) ++PaneClicks();
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  static std::vector<USHORT>& Commands() {
    static std::vector<USHORT> commands;
    return commands;
  }
  static int& PaneClicks() {
    static int clicks = 0;
    return clicks;
  }

 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run with QT_QPA_PLATFORM=xcb on a display with a window manager";
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, 0u);
    AddKitDemoResources();
    RegisterKitClasses(hab_);
    ASSERT_TRUE(WinRegisterClass(hab_, "X11.Pane", PaneProc, CS_SIZEREDRAW, 8));
    Commands().clear();
    PaneClicks() = 0;
    x_ = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x_));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    MovePointer(QPoint(0, 0));
  }
  void TearDown() override {
    PmTestPumpUntilIdle();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    PmClearResources();
    if (x_) xcb_disconnect(x_);
  }

  // ---- the X server's view ---------------------------------------------------------
  // The child of the root that holds window w (the window manager's frame around it).
  xcb_window_t TopOf(xcb_window_t w) {
    for (;;) {
      xcb_query_tree_reply_t* t = xcb_query_tree_reply(x_, xcb_query_tree(x_, w), nullptr);
      if (!t) return 0;
      xcb_window_t parent = t->parent;
      free(t);
      if (parent == root_ || parent == 0) return w;
      w = parent;
    }
  }
  // The root's children, bottom first: the stacking order the X server keeps.
  std::vector<xcb_window_t> Stacking() {
    std::vector<xcb_window_t> order;
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(x_, xcb_query_tree(x_, root_), nullptr);
    if (!t) return order;
    xcb_window_t* c = xcb_query_tree_children(t);
    order.assign(c, c + xcb_query_tree_children_length(t));
    free(t);
    return order;
  }
  // Where the window's frame is in the stacking order, or -1 when it is not shown.
  int StackIndex(HWND hwnd) { return StackIndex(XWindowOf(hwnd)); }
  int StackIndex(xcb_window_t w) {
    xcb_window_t top = TopOf(w);
    std::vector<xcb_window_t> order = Stacking();
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == top) return Viewable(top) ? static_cast<int>(i) : -1;
    return -1;
  }
  bool Viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, w), nullptr);
    bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return viewable;
  }
  // The window the window manager calls active (_NET_ACTIVE_WINDOW on the root).
  xcb_window_t ActiveWindow() {
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
    if (!atom) return 0;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, root_, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    free(atom);
    xcb_window_t w = 0;
    if (p && xcb_get_property_value_length(p) >= 4)
      w = *static_cast<xcb_window_t*>(xcb_get_property_value(p));
    free(p);
    return w;
  }
  xcb_atom_t Atom(const std::string& name) {
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
        x_, xcb_intern_atom(x_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = a ? a->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(a);
    return atom;
  }
  // The 32-bit values of a window's property (atoms, windows).
  std::vector<uint32_t> Property(xcb_window_t w, const std::string& name) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    if (p && p->format == 32) {
      auto* v = static_cast<uint32_t*>(xcb_get_property_value(p));
      values.assign(v, v + xcb_get_property_value_length(p) / 4);
    }
    free(p);
    return values;
  }
  bool HasAtom(xcb_window_t w, const std::string& property, const std::string& atom) {
    std::vector<uint32_t> v = Property(w, property);
    return std::find(v.begin(), v.end(), Atom(atom)) != v.end();
  }
  static xcb_window_t XWindowOf(QWidget* w) {
    return w ? static_cast<xcb_window_t>(w->window()->winId()) : 0;
  }
  static xcb_window_t XWindowOf(HWND hwnd) {
    QWidget* w = PmTestWidgetOf(hwnd);
    return w ? static_cast<xcb_window_t>(w->window()->winId()) : 0;
  }

  // The screen as the X server shows it, into the build tree's screenshots.
  static bool SaveScreen(const std::string& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    std::string path = PmTestScreenshotPath(name);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    return screen && screen->grabWindow(0).save(QString::fromStdString(path), "PNG");
  }

  // ---- waiting and input -------------------------------------------------------------
  // Pumps Qt and the queue until done() holds, for at most ms milliseconds.
  static bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      PmTestPumpFor(10);
    }
    return true;
  }
  // Pumps until the X stacking order has stayed the same for a short while: the window
  // manager and the program have both answered the last input.
  void Settle() {
    std::vector<xcb_window_t> last = Stacking();
    xcb_window_t active = ActiveWindow();
    QElapsedTimer still, clock;
    still.start();
    clock.start();
    while (still.elapsed() < 300 && clock.elapsed() < 3000) {
      PmTestPumpFor(20);
      std::vector<xcb_window_t> now = Stacking();
      xcb_window_t a = ActiveWindow();
      if (now != last || a != active) {
        last = now;
        active = a;
        still.restart();
      }
    }
  }
  // Runs xdotool with the arguments; the pointer moves and buttons are the X server's.
  static void Xdo(const std::string& args) {
    std::string command = "xdotool " + args;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // A point of a window in PM coordinates, on the screen where X shows it.
  QPoint Global(HWND hwnd, LONG x, LONG y) {
    QWidget* w = PmTestWidgetOf(hwnd);
    if (!w) return QPoint();
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    QPoint inTop = w->mapTo(w->window(), QPoint(x, swp.cy - 1 - y));
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        x_, xcb_translate_coordinates(x_, XWindowOf(hwnd), root_, 0, 0), nullptr);
    if (!r) return QPoint();
    QPoint at(r->dst_x + inTop.x(), r->dst_y + inTop.y());
    free(r);
    return at;
  }
  QPoint Middle(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return Global(hwnd, swp.cx / 2, swp.cy / 2);
  }
  // Clicks count times at a point; a click never makes a double click with the one before.
  static void XClick(QPoint at, int count = 1) {
    static QElapsedTimer last;
    const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    if (last.isValid()) WaitFor([&] { return last.elapsed() > apart; }, apart + 100);
    MovePointer(at);
    Xdo("click --repeat " + std::to_string(count) + " --delay 60 1");
    last.start();
  }
  // Moves the pointer and waits until the X server has it there. (xdotool's own --sync
  // waits for a motion that never comes when the pointer is there already.)
  static void MovePointer(QPoint at) {
    Xdo("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    WaitFor([&] {
      xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(x, xcb_query_pointer(x, root), nullptr);
      bool there = p && p->root_x == at.x() && p->root_y == at.y();
      free(p);
      return there;
    });
    xcb_disconnect(x);
  }

  // A top-level cell shown and activated the way the program shows its main window, once
  // the window manager has framed and activated it.
  HWND ShowCell(const CellDef& def, LONG x, LONG y, LONG cx, LONG cy) {
    HWND frame = CreateCell(0, HWND_DESKTOP, &def);
    if (!frame) return 0;
    WinSetWindowPos(frame, 0, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    xcb_window_t xw = XWindowOf(frame);
    WaitFor([&] { return TopOf(xw) != xw && Viewable(xw) && ActiveWindow() == xw; });
    Settle();
    return frame;
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  xcb_connection_t* x_ = nullptr;
  xcb_window_t root_ = 0;
};
