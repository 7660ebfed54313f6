// Files dropped from a file manager on a dialog: a subclassed static icon takes them,
// the dialog takes them inside its drop area and refuses them elsewhere.
#include <Qt>
#include "controls_fixture.h"

namespace {

// Each case drops files on one control of an open dialog and checks both ends of the exchange:
// what the window procedures heard and what the source was told. The procedures are plain
// callbacks, so they share state with the test through globals: g_got collects the messages,
// g_iconPrevious keeps the icon's earlier procedure and g_area the drop area. WM_INITDLG fills the
// last two before the first drop.
constexpr ULONG kDialog = 1600, kGroup = 1315, kIcon = 1314, kHint = 1316;

// One DM_ message as Read found it; items stays empty and xDrop and yDrop stay 0 when the drag
// information cannot be accessed.
struct Received {
  HWND hwnd;
  ULONG msg;
  std::vector<std::pair<std::string, std::string>> items;  // folder, name
  SHORT x, y;                                              // DM_ message's pointer
  SHORT xDrop, yDrop;                                      // the drag information's
};
std::vector<Received> g_got;
PFNWP g_iconPrevious = nullptr;
// Relative to the dialog, as WinQueryWindowPos gives a child's position.
RECTL g_area;

// Copies the strings and numbers out before freeing the drag information, so nothing in g_got
// points into it. The pointer's halves are cast to SHORT because desktop coordinates can be
// negative and the macros yield unsigned values: 65535 becomes -1.
Received Read(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Received r{hwnd, msg, {}, static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2)),
             0,    0};
  auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
  if (!DrgAccessDraginfo(info)) return r;
  r.xDrop = info->xDrop;
  r.yDrop = info->yDrop;
  for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    char folder[260], name[260];
    DrgQueryStrName(item->hstrContainerName, sizeof folder, folder);
    DrgQueryStrName(item->hstrSourceName, sizeof name, name);
    r.items.emplace_back(folder, name);
    // A drop, unlike a drag over, is closed with one DM_ENDCONVERSATION per item, sent to the
    // item's own window; the test counts these afterwards.
    if (msg == DM_DROP)
      WinSendMsg(item->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                 MPFROMLONG(DMFL_TARGETSUCCESSFUL));
  }
  EXPECT_TRUE(DrgFreeDraginfo(info));
  EXPECT_FALSE(DrgFreeDraginfo(info));  // once
  return r;
}

// Answering both messages here keeps them from the dialog, so the icon cases expect the icon's
// window as the only receiver. Other messages go on to the procedure that was there before the
// subclassing.
MRESULT EXPENTRY IconBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_DRAGOVER || msg == DM_DROP) {
    g_got.push_back(Read(hwnd, msg, mp1, mp2));
    return msg == DM_DRAGOVER ? MRFROM2SHORT(DOR_DROP, DO_MOVE) : nullptr;
  }
  return g_iconPrevious(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY DropDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      g_iconPrevious = WinSubclassWindow(WinWindowFromID(hwnd, kIcon), IconBoxProc);
      SWP swp;
      WinQueryWindowPos(WinWindowFromID(hwnd, kGroup), &swp);
      g_area = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
      return MRFROMLONG(FALSE);
    }
    case DM_DRAGOVER: {
      g_got.push_back(Read(hwnd, msg, mp1, mp2));
      POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2))};
      // mp2 holds desktop coordinates while g_area is relative to the dialog, so the point is
      // mapped before the comparison.
      WinMapWindowPoints(HWND_DESKTOP, hwnd, &p, 1);
      const bool inside =
          p.x >= g_area.xLeft && p.x <= g_area.xRight && p.y >= g_area.yBottom && p.y <= g_area.yTop;
      return inside ? MRFROM2SHORT(DOR_DROP, DO_MOVE) : MRFROM2SHORT(DOR_NODROP, 0);
    }
    case DM_DROP: g_got.push_back(Read(hwnd, msg, mp1, mp2)); return nullptr;
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

// The layout decides the cases. In dialog units the group spans x 110 to 190, and the hint's
// middle is at 6 + 90 / 2 = 51, outside it. The group's own middle, (150, 80), lies on the icon,
// so the group case has to use a corner.
DLGTEMPLATE DropDialog() {
  DLGTEMPLATE t;
  t.id = kDialog;
  t.title = "Record Configuration";
  t.cx = 200, t.cy = 120;
  t.items = {
      {WC_STATIC, "To change icon, drop icon file on box.", kHint, WS_VISIBLE | SS_TEXT | DT_WORDBREAK, 6, 60,
       90, 40},
      {WC_STATIC, "Icon", kGroup, WS_VISIBLE | SS_GROUPBOX, 110, 50, 80, 60},
      {WC_STATIC, "", kIcon, WS_VISIBLE | SS_ICON, 136, 64, 30, 30},
      {WC_BUTTON, "OK", DID_OK, WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT, 6, 6, 40, 14},
  };
  return t;
}

struct Drop {
  const char* what;
  ULONG where;  // the window whose middle, or corner, the files land on
  bool corner;  // a point just inside the window's lower left corner
  std::vector<std::string> paths;
  bool accepted;
  std::vector<ULONG> seen;  // DM_ messages, in order; the window is told per case
  ULONG target;             // 0: the dialog
};

class PmDropTest : public PmControlsTest {
 protected:
  void SetUp() override {
    PmControlsTest::SetUp();
    PmAddDialogResource(0, DropDialog());
  }
};

TEST_F(PmDropTest, IconBoxAndDropAreaTakeFilesAndTheRestOfTheDialogRefusesThem) {
  const Drop drops[] = {
      {"on the icon box", kIcon, false, {"/tmp/icons/key.ico"}, true, {DM_DRAGOVER, DM_DROP}, kIcon},
      {"in the drop area beside the icon",
       kGroup,
       true,
       {"/tmp/icons/key.ico"},
       true,
       {DM_DRAGOVER, DM_DROP},
       0},
      {"on the hint text outside the area", kHint, false, {"/tmp/icons/key.ico"}, false, {DM_DRAGOVER}, 0},
      {"two files on the icon box",
       kIcon,
       false,
       {"/tmp/a/one.ico", "/two.ico"},
       true,
       {DM_DRAGOVER, DM_DROP},
       kIcon},
  };
  std::vector<std::string> failures;
  // Set up before WinDlgBox, which returns only when the dialog ends. The lambda runs in between,
  // and its Escape gives the DID_CANCEL expected below.
  PmTestAnswerNextDialog(kDialog, [&](HWND dlg) {
    for (const Drop& d : drops) {
      g_got.clear();
      PmTestForgetConversations();
      HWND on = WinWindowFromID(dlg, d.where);
      SWP s;
      WinQueryWindowPos(on, &s);
      const LONG x = d.corner ? 3 : s.cx / 2, y = d.corner ? 3 : s.cy / 2;
      PmTestDropResult r = PmTestDropFiles(on, x, y, d.paths);
      EXPECT_EQ(r.accepted, d.accepted) << d.what;
      EXPECT_EQ(r.dropped, d.accepted) << d.what;
      const HWND target = d.target ? WinWindowFromID(dlg, d.target) : dlg;
      std::vector<ULONG> seen;
      for (const Received& g : g_got) {
        // Only neighbouring repeats merge: over, over, drop becomes over, drop, while a drag over
        // after the drop would still add a third entry.
        if (seen.empty() || seen.back() != g.msg) seen.push_back(g.msg);  // DM_DRAGOVER comes on every move
        EXPECT_EQ(g.hwnd, target) << d.what;
        // Checked first because the loop below indexes items by the paths' count. A folder of "/"
        // gets no second slash, so "/" and "two.ico" join as "/two.ico".
        ASSERT_EQ(g.items.size(), d.paths.size()) << d.what;
        // Folder and name of each file; the pointer in desktop coordinates.
        for (std::size_t i = 0; i < d.paths.size(); ++i)
          EXPECT_EQ(g.items[i].first + (g.items[i].first == "/" ? "" : "/") + g.items[i].second, d.paths[i])
              << d.what;
        POINTL p{x, y};
        WinMapWindowPoints(on, HWND_DESKTOP, &p, 1);
        EXPECT_EQ(g.x, p.x) << d.what;
        EXPECT_EQ(g.y, p.y) << d.what;
        EXPECT_EQ(g.xDrop, g.x) << d.what;
        EXPECT_EQ(g.yDrop, g.y) << d.what;
      }
      EXPECT_EQ(seen, d.seen) << d.what;
      // One ending per file: two for the two-file case, none where the drag was refused.
      const auto ended = PmTestEndedConversations();
      EXPECT_EQ(ended.size(), d.accepted ? d.paths.size() : 0u) << d.what;
      for (auto [item, flags] : ended) EXPECT_EQ(flags, static_cast<ULONG>(DMFL_TARGETSUCCESSFUL)) << d.what;
    }
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, DropDlgProc, 0, kDialog, nullptr),
            static_cast<ULONG>(DID_CANCEL));
}

TEST_F(PmDropTest, WindowsThatDoNotAnswerRefuseDropsAndStringsOutliveNothing) {
  HWND e = Control(WC_ENTRYFIELD, "", ES_MARGIN, 10, 10, 10, 200, 24);
  PmTestDropResult r = PmTestDropFiles(e, 20, 10, {"/tmp/x.txt"});
  EXPECT_FALSE(r.accepted);
  EXPECT_FALSE(r.dropped);
  // A stale or unknown drag information is refused.
  DRAGINFO fake{};
  EXPECT_FALSE(DrgAccessDraginfo(&fake));
  EXPECT_EQ(DrgQueryDragitemPtr(&fake, 0), nullptr);
  // Filled beforehand, so the empty string at the end shows that the failed query wrote a
  // terminator.
  char buf[4] = "xyz";
  EXPECT_EQ(DrgQueryStrName(12345678, sizeof buf, buf), 0u);
  EXPECT_STREQ(buf, "");
}

}  // namespace
