// A docked toolbar dragged by its grip to every edge, off the frame and back, with the X
// server's pointer; and the keyboard focus when its buttons are clicked.
#include <QApplication>
#include "x11_fixture.h"

namespace {

const CellDef kField = {CELL_CONTROL, WC_ENTRYFIELD, "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kPane = {CELL_CONTROL, "X11.Pane", "", WS_VISIBLE, 2, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kHome = {CELL_SIDEBYSIDE | CELL_BAR,
                       nullptr,
                       "Home",
                       FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER,
                       kDemoFrame,
                       &kField,
                       &kPane,
                       nullptr,
                       X11Test::ClientProc,
                       0};
const ULONG kButtons[] = {301, 302, TBID_SEPARATOR, 303, 0};

}  // namespace

class X11ToolbarTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    home_ = ShowCell(kHome, 200, 200, 500, 400);
    ASSERT_NE(home_, 0u);
    ToolbarDef def{TB_HINTS | TB_TOP, 900, kButtons};
    AttachToolbar(home_, &def);
    toolbar_ = FindWindowById(home_, 900);
    ASSERT_NE(toolbar_, 0u);
    Settle();
  }
  static SWP Pos(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
  }
  ULONG Flags() const { return LONGFROMMR(WinSendMsg(toolbar_, WKM_QUERYTOOLBARFLAGS, nullptr, nullptr)); }
  // The home frame's box on the desktop below its menu bar: where a toolbar docks.
  RECTL Home() const {
    RECTL h{};
    WinQueryWindowRect(home_, &h);
    WinMapWindowPoints(home_, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&h), 2);
    h.yTop -= WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    return h;
  }
  // Drags the grip with the X server's pointer so that the toolbar's outline, its natural
  // size at its buttons' end, has its lower left corner at (x, y) on the desktop. The
  // pointer runs from another process: the drag's modal loop runs here meanwhile.
  void DragOutlineTo(LONG x, LONG y) {
    SIZEL n{};
    QueryToolbarSize(&n, toolbar_);
    SWP at = Pos(toolbar_);
    POINTL corner{0, 0};
    WinMapWindowPoints(toolbar_, HWND_DESKTOP, &corner, 1);
    // Docked as a column the toolbar is stretched: its buttons are at its top.
    if ((Flags() & TB_EDGEMASK) && (Flags() & TB_VERTICAL)) corner.y += at.cy - n.cy;
    const QPoint from = Middle(WinWindowFromID(toolbar_, FID_CLIENT));
    const QPoint by(x - corner.x, corner.y - y);
    // Far enough from the last click that the press makes no double click with it.
    std::string moves = "sleep 0.6 mousemove " + std::to_string(from.x()) + " " + std::to_string(from.y()) +
                        " sleep 0.1 mousedown 1 sleep 0.1";
    for (int step = 1; step <= 8; ++step) {
      const QPoint p = from + by * step / 8;
      moves += " mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " sleep 0.05";
    }
    Xdo(moves + " sleep 0.2 mouseup 1 &");
  }
  // The toolbar is shown by the X server as the layer has it: its buttons inside it, the
  // last one answering a real click, and the pane beside it answering one where the two meet.
  void ExpectWorkingToolbar(ULONG edge) {
    QWidget* own = PmTestWidgetOf(toolbar_);
    ASSERT_NE(own, nullptr);
    const SWP at = Pos(toolbar_);
    EXPECT_EQ(own->size(), QSize(at.cx, at.cy));
    EXPECT_EQ(own->isWindow(), edge == 0);
    for (ULONG id : {301u, 302u, 303u}) {
      QWidget* button = PmTestWidgetOf(FindWindowById(toolbar_, id));
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(own->rect().contains(button->geometry())) << id;
    }
    Commands().clear();
    XClick(Middle(FindWindowById(toolbar_, 303)));
    EXPECT_TRUE(WaitFor([] { return Commands() == std::vector<USHORT>{303}; }));
    if (!edge) return;
    // Docked, it is drawn in the frame's own X window, as the frame's other controls are:
    // no native window of its own, stacked and painted apart from them.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, XWindowOf(home_)), nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(xcb_query_tree_children_length(tree), 0);
    free(tree);
    // The pane's corner next to the toolbar: beside a row its top right, beside a column
    // its top left (right: the second pane's top right).
    HWND pane = FindWindowById(home_, edge == TB_RIGHT || edge == TB_TOP ? 2 : 1);
    const SWP p = Pos(pane);
    const LONG x = edge == TB_LEFT ? 3 : p.cx - 4;
    const LONG y = edge == TB_BOTTOM ? 3 : p.cy - 4;
    const int clicks = PaneClicks();
    if (pane == FindWindowById(home_, 2)) {
      XClick(Global(pane, x, y));
      EXPECT_TRUE(WaitFor([&] { return PaneClicks() > clicks; })) << "the pane is covered";
    } else {
      // The entry field shows the caret where it was clicked once it has the focus.
      XClick(Global(pane, x, y));
      EXPECT_TRUE(WaitFor([&] { return WinQueryFocus(HWND_DESKTOP) == pane; })) << "the field is covered";
    }
  }

  HWND home_ = 0;
  HWND toolbar_ = 0;
};

TEST_F(X11ToolbarTest, DraggedToEveryEdgeOffTheFrameAndBackTheToolbarTakesItsShapeAndCoversNothing) {
  struct Step {
    const char* where;
    ULONG edge;  // TB_* or 0 for floating
    std::function<POINTL(const RECTL& home, SIZEL outline)> corner;
  };
  const std::vector<Step> steps = {
      {"left", TB_LEFT, [](const RECTL& h, SIZEL) { return POINTL{h.xLeft, (h.yBottom + h.yTop) / 2}; }},
      {"right", TB_RIGHT,
       [](const RECTL& h, SIZEL n) {
         return POINTL{h.xRight - n.cx, (h.yBottom + h.yTop) / 2};
       }},
      {"bottom", TB_BOTTOM, [](const RECTL& h, SIZEL) { return POINTL{h.xLeft + 60, h.yBottom}; }},
      {"off the frame", 0,
       [](const RECTL& h, SIZEL) {
         return POINTL{h.xLeft + 60, (h.yBottom + h.yTop) / 2};
       }},
      {"top", TB_TOP, [](const RECTL& h, SIZEL n) { return POINTL{h.xLeft + 60, h.yTop - n.cy}; }},
      {"off the frame again", 0,
       [](const RECTL& h, SIZEL) {
         return POINTL{h.xLeft + 60, (h.yBottom + h.yTop) / 2};
       }},
      {"left from floating", TB_LEFT,
       [](const RECTL& h, SIZEL) {
         return POINTL{h.xLeft, (h.yBottom + h.yTop) / 2};
       }},
  };
  ExpectWorkingToolbar(TB_TOP);  // its last click gives the pane beside the toolbar the focus
  for (const Step& s : steps) {
    SCOPED_TRACE(s.where);
    SIZEL n{};
    QueryToolbarSize(&n, toolbar_);
    const POINTL corner = s.corner(Home(), n);
    const ULONG before = Flags();
    const HWND focus = WinQueryFocus(HWND_DESKTOP);  // a pane: the last click went there
    ASSERT_NE(focus, 0u);
    DragOutlineTo(corner.x, corner.y);
    ASSERT_TRUE(WaitFor([&] { return Flags() != before; }));
    Settle();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus) << "the drag took the keyboard";
    EXPECT_EQ(Flags() & TB_EDGEMASK, s.edge);
    EXPECT_EQ(static_cast<bool>(Flags() & TB_VERTICAL), s.edge == TB_LEFT || s.edge == TB_RIGHT);
    EXPECT_EQ(WinQueryWindow(toolbar_, QW_PARENT), s.edge ? home_ : HWND_DESKTOP);
    ExpectWorkingToolbar(s.edge);
    EXPECT_TRUE(SaveScreen(std::string("x11/toolbar-") + s.where + ".png"));
  }
}

TEST_F(X11ToolbarTest, AClickOnAButtonLeavesTheKeyboardWhereItWas) {
  HWND field = FindWindowById(home_, 1);
  XClick(Middle(field));
  ASSERT_TRUE(WaitFor([&] { return WinQueryFocus(HWND_DESKTOP) == field; }));
  for (ULONG id : {301u, 303u}) {
    SCOPED_TRACE(id);
    Commands().clear();
    XClick(Middle(FindWindowById(toolbar_, id)));
    ASSERT_TRUE(WaitFor([&] { return Commands() == std::vector<USHORT>{static_cast<USHORT>(id)}; }));
    Settle();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
  }
  // And the keys typed next arrive there.
  Xdo("type --delay 30 ab");
  EXPECT_TRUE(WaitFor([&] {
    char text[8] = {};
    WinQueryWindowText(field, sizeof text, text);
    return std::string(text) == "ab";
  }));
}
