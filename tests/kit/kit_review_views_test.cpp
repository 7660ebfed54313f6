// The key ring's page views in miniature: a notebook whose pages are kit cells, each
// holding one record container whose notifications the cell's client procedure handles,
// driven the way a person uses them.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QAbstractItemView>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "pm/testing.h"

namespace {

// The program's record: the container record and the record's own texts.
struct KeyRecord {
  // Builds a notebook of container pages in a real frame, drives it with simulated mouse and keys,
  // and checks the records, the messages and what the widgets show. A container's notification
  // goes to the page client procedure, which edits the record, opens the pop-up menu or sends a
  // command on to the main window; both procedures find the running fixture through one static
  // pointer. Page commands act on the selected record of the top page. The records hold bare text
  // pointers, so the fixture keeps every string they point to until the test ends.
  RECORDCORE core;
  PSZ IconPath;
  PSZ User;
  PSZ Password;
  PSZ Url;
  PSZ SerialNumber;
  PSZ Memo;
  PSZ LastUpdate;
  PSZ ExpiryDate;
  // Nonzero lets the expired filter look at ExpiryDate; with zero the record never counts as
  // expired, however old its date.
  LONG ExpireCheck;
  // Points to the shared g_mask. Password mode 1 aims the password column here, so masking never
  // touches Password itself.
  PSZ PasswordMask;
};

// One writable array serves all records, since PSZ is not a pointer to const.
char g_mask[] = "--------";

// The offset of field id (1..9) in a KeyRecord, as the columns use them.
ULONG FieldOffset(int id) {
  // Entries 1 and 2 are offsets within RECORDCORE. They hold for a KeyRecord too because core is
  // its first member, at offset 0. Entry 0 only fills the place so that field numbers can index
  // the table directly.
  static const ULONG offsets[] = {0,
                                  offsetof(RECORDCORE, hptrIcon),
                                  offsetof(RECORDCORE, pszIcon),
                                  offsetof(KeyRecord, User),
                                  offsetof(KeyRecord, Password),
                                  offsetof(KeyRecord, Url),
                                  offsetof(KeyRecord, SerialNumber),
                                  offsetof(KeyRecord, Memo),
                                  offsetof(KeyRecord, LastUpdate),
                                  offsetof(KeyRecord, ExpiryDate)};
  return offsets[id];
}
// Gives a reference, so the same call reads a text pointer or replaces it. It fits fields 2 to 9
// only: field 1 is an icon handle, not a text.
PSZ& TextOf(KeyRecord* r, int id) {
  return *reinterpret_cast<PSZ*>(reinterpret_cast<char*>(r) + FieldOffset(id));
}

const char* const kTitles[] = {"",    "Icon",          "Description", "User",        "Password",
                               "URL", "Serial Number", "Memo",        "Last Update", "Expiry Date"};

const CellDef kRecordContainer = {
    CELL_CONTROL, WC_CONTAINER, "", WS_VISIBLE | CCS_SINGLESEL, 1009, nullptr, nullptr, nullptr, nullptr, 0};

struct Page {
  ULONG id;
  HWND cell;
  HWND cnr;
  std::string name;
  // Stays empty until SetupDetailView has run; CopyTo and MoveTo take that as the sign that the
  // page still needs its columns.
  std::vector<PFIELDINFO> cols;  // by position 1..9 (index 0 unused)
  // 0 shows the password, 1 shows the mask in its place, 2 hides the column.
  int passwordMode = 0;
};

class PageViews : public ::testing::Test {
 public:
  // The window procedures are static and receive only a window handle, so this is their way to the
  // fixture. They use it without a null check: SetUp sets it before the frame is created, and
  // TearDown clears it only after the frame is destroyed and the queue has run dry.
  static PageViews*& Current() {
    static PageViews* current = nullptr;
    return current;
  }

  // The main window: notes the commands and notifications that reach it.
  static MRESULT EXPENTRY MainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) {
      Current()->mainCommands_.push_back(SHORT1FROMMP(mp1));
      return nullptr;
    }
    if (msg == WM_CONTROL) {
      Current()->mainControls_.push_back({SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
      // mp2 is read as a PAGESELECTNOTIFY only when both the code and the notebook's identifier
      // match; with other notifications it may point to something else.
      if (SHORT2FROMMP(mp1) == BKN_PAGESELECTED && SHORT1FROMMP(mp1) == 1004)
        Current()->selected_.push_back(static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2))->ulPageIdNew);
      return nullptr;
    }
    return CallPreviousProc(hwnd, msg, mp1, mp2);
  }

  // The page client procedure, as the page window has it.
  static MRESULT EXPENTRY PageClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PageViews* t = Current();
    if (msg == WM_CONTROL) {
      // Noted before the switch, so codes that get no handling here can still be checked by the
      // tests.
      t->pageNotes_.push_back({hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
      switch (SHORT2FROMMP(mp1)) {
        case CN_ENDEDIT: t->EndEdit(static_cast<PCNREDITDATA>(PVOIDFROMMP(mp2))); break;
        case CN_CONTEXTMENU: t->ContextMenu(hwnd, static_cast<PRECORDCORE>(PVOIDFROMMP(mp2))); break;
        // Sent, not posted, so the main window has already noted 260 when the container's
        // notification returns.
        case CN_ENTER: WinSendMsg(t->frame_, WM_COMMAND, MPFROMSHORT(260), nullptr); break;
        default: break;
      }
      return nullptr;
    }
    if (msg == WM_COMMAND) {
      const USHORT cmd = SHORT1FROMMP(mp1);
      t->pageCommands_.push_back(cmd);
      if (cmd == 401) WinSendMsg(t->frame_, WM_COMMAND, MPFROMSHORT(291), nullptr);
      // The command number carries the page index: 3002 becomes CopyTo(2) and 3102 becomes
      // MoveTo(2). Each range has room for 100 pages, and ContextMenu must number its items the
      // same way.
      if (cmd >= 3000 && cmd < 3100) t->CopyTo(cmd - 3000);
      if (cmd >= 3100 && cmd < 3200) t->MoveTo(cmd - 3100);
      return nullptr;
    }
    return CallPreviousProc(hwnd, msg, mp1, mp2);
  }

 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    RegisterKitClasses(hab_);
    // Has to come before CreateCell, as the main window may get messages while it is being
    // created.
    Current() = this;
    // Submenus 293 and 294 each need an item to exist as submenus in the resource; ContextMenu
    // deletes these placeholders and puts the page names in their place.
    PmAddMenuResource(NULLHANDLE, 400,
                      {{"~New Record", 401, MIS_TEXT, 0, {}},
                       {"~Delete Record", 402, MIS_TEXT, 0, {}},
                       {"~CopyTo", 293, MIS_SUBMENU, 0, {{"blank", 2000, MIS_TEXT, 0, {}}}},
                       {"~MoveTo", 294, MIS_SUBMENU, 0, {{"blank", 2100, MIS_TEXT, 0, {}}}}});
    static const CellDef notebook = {CELL_CONTROL, WC_NOTEBOOK,
                                     "",           WS_VISIBLE | BKS_TABBEDDIALOG | BKS_MAJORTABTOP,
                                     1004,         nullptr,
                                     nullptr,      nullptr,
                                     nullptr,      0};
    static const CellDef main = {
        CELL_SIDEBYSIDE, nullptr,  "Key ring", FCF_TITLEBAR | FCF_SIZEBORDER, 1, &notebook, nullptr,
        nullptr,         MainProc, 0};
    // Each page is a cell with one pane, the container. PageClientProc as client procedure is what
    // brings the container's notifications to the page instead of the main window.
    pageTemplate_ = {CELL_SIDEBYSIDE, nullptr, "Notebook page", 0, 255, &kRecordContainer,
                     nullptr,         nullptr, PageClientProc,  0};
    frame_ = CreateCell(0, HWND_DESKTOP, &main);
    ASSERT_NE(frame_, 0u);
    WinSetWindowPos(frame_, 0, 40, 40, 700, 460, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    notebook_ = FindWindowById(frame_, 1004);
    ASSERT_NE(notebook_, 0u);
    icon_ = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    PmTestPumpUntilIdle();
  }

  void TearDown() override {
    // The windows go first, while the queue and the kit's classes still exist; pumping then lets
    // what is left in the queue run before Current() becomes null.
    WinDestroyWindow(frame_);
    PmTestPumpUntilIdle();
    Current() = nullptr;
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    PmClearResources();
  }

  // AddBlankPage, in the page manager's order of calls.
  Page& AddBlankPage() {
    Page p{};
    // BKA_LAST appends the page, so pages_ and the notebook keep the same order. BKA_AUTOPAGESIZE
    // makes the notebook size the page's window, and a returned 0 would mean that no page was
    // made.
    p.id = LONGFROMMR(WinSendMsg(notebook_, BKM_INSERTPAGE, nullptr,
                                 MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, BKA_LAST)));
    EXPECT_NE(p.id, 0u);
    CellDef copy = pageTemplate_;
    // No owner: the panes are then owned by the cell frame, which hands their
    // notifications to its client, the page client procedure.
    p.cell = CreateCell(0, notebook_, &copy);
    EXPECT_NE(p.cell, 0u);
    p.cnr = FindWindowById(p.cell, 1009);
    EXPECT_NE(p.cnr, 0u);
    p.name = "Blank";
    WinSendMsg(notebook_, BKM_SETTABTEXT, MPFROMLONG(p.id), MPFROMP(p.name.c_str()));
    WinSendMsg(notebook_, BKM_SETSTATUSLINETEXT, MPFROMLONG(p.id), MPFROMP(p.name.c_str()));
    SetView(p.cnr, CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
    // The returned reference and those from earlier calls stay good while further pages are
    // appended, because a deque does not move its elements on push_back.
    pages_.push_back(p);
    EXPECT_TRUE(
        LONGFROMMR(WinSendMsg(notebook_, BKM_SETPAGEWINDOWHWND, MPFROMLONG(p.id), MPFROMHWND(p.cell))));
    PmTestPumpUntilIdle();
    return pages_.back();
  }

  // ref is 0 for BKA_TOP and BKA_FIRST and a page's identifier for BKA_NEXT. A result of 0 means
  // there is no such page, which is how a walk over the pages ends.
  ULONG QueryPage(ULONG ref, USHORT what) {
    return LONGFROMMR(WinSendMsg(notebook_, BKM_QUERYPAGEID, MPFROMLONG(ref), MPFROM2SHORT(what, BKA_MAJOR)));
  }
  // Asks the notebook each time instead of remembering the page, so it stays right after a click
  // on a tab or a deletion. Gives null when no stored page is on top.
  Page* CurrentPage() {
    const ULONG top = QueryPage(0, BKA_TOP);
    for (Page& p : pages_)
      if (p.id == top) return &p;
    return nullptr;
  }

  // DeleteCurrentPage, the cell destroyed with the page so its records go with it.
  void DeleteCurrentPage() {
    // The page is taken out of the notebook first, then its cell is destroyed, then its entry
    // goes. Erasing can invalidate references to any Page, so callers must fetch their pages from
    // pages_ again afterwards.
    const ULONG top = QueryPage(0, BKA_TOP);
    size_t at = 0;
    while (at < pages_.size() && pages_[at].id != top) ++at;
    ASSERT_LT(at, pages_.size());
    // The blank page is added before the last one goes, so the notebook is never empty. It is
    // appended, so the index found above still means the old page, and the old page must still be
    // first and on top.
    if (pages_.size() == 1) {
      AddBlankPage();
      const ULONG first = QueryPage(0, BKA_FIRST);
      ASSERT_EQ(first, top);
    }
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(notebook_, BKM_DELETEPAGE, MPFROMLONG(top), MPFROMSHORT(BKA_SINGLE))));
    WinDestroyWindow(pages_[at].cell);
    pages_.erase(pages_.begin() + static_cast<long>(at));
    PmTestPumpUntilIdle();
  }

  static void SetView(HWND cnr, ULONG attr) {
    CNRINFO info{};
    info.cb = sizeof info;
    // Only the field named by CMA_FLWINDOWATTR is taken from the structure, so the zeros in the
    // others change nothing.
    info.flWindowAttr = attr;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
    // Icon view places records by their own positions, so they are arranged once the view has
    // changed.
    if (attr & CV_ICON) WinSendMsg(cnr, CM_ARRANGE, nullptr, nullptr);
  }

  // ConfigureColumns for positions 3..9 from the default layout and the password mode.
  static void ConfigureColumns(Page& p) {
    for (int pos = 3; pos <= 9; ++pos) {
      PFIELDINFO f = p.cols[pos];
      const int id = pos;
      // Both flag words are built anew on each call, so nothing of an earlier password mode is
      // left over. Fields 8 and 9, the two dates, are read-only.
      f->flData = CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT | (id > 7 ? CFA_FIREADONLY : 0);
      f->flTitle = CFA_STRING | CFA_LEFT | CFA_FITITLEREADONLY;
      f->pTitleData = const_cast<char*>(kTitles[id]);
      f->offStruct = FieldOffset(id);
      if (id == 4 && p.passwordMode == 1) {
        // Read-only goes with the new offset: the column now leads to the mask text that the
        // records share, which must not be edited as if it were one record's password.
        f->offStruct = offsetof(KeyRecord, PasswordMask);
        f->flData |= CFA_FIREADONLY;
      }
      if (id == 4 && p.passwordMode == 2) f->flData |= CFA_INVISIBLE;
    }
  }

  void SetupDetailView(Page& p) {
    // The container allocates nine linked descriptors and keeps using them after the insertion.
    // Holding their addresses in cols lets later code change a column in place and name it in a
    // click. A failed ASSERT here leaves this helper only, not the test that called it.
    auto* f = static_cast<PFIELDINFO>(WinSendMsg(p.cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(9), nullptr));
    ASSERT_NE(f, nullptr);
    p.cols.assign(10, nullptr);
    for (int pos = 1; pos <= 9; ++pos, f = f->pNextFieldInfo) p.cols[pos] = f;
    // Columns 1 and 2 are set here once, because ConfigureColumns handles only 3 to 9 and runs
    // again with each change of password mode.
    p.cols[1]->flData = CFA_BITMAPORICON | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT;
    p.cols[1]->offStruct = FieldOffset(1);
    p.cols[2]->flData = CFA_STRING | CFA_HORZSEPARATOR | CFA_LEFT;
    p.cols[2]->offStruct = FieldOffset(2);
    for (int pos = 1; pos <= 2; ++pos) {
      p.cols[pos]->flTitle = CFA_STRING | CFA_LEFT | CFA_FITITLEREADONLY;
      p.cols[pos]->pTitleData = const_cast<char*>(kTitles[pos]);
    }
    // The descriptors must be complete before they are inserted, since the container reads them
    // from then on.
    ConfigureColumns(p);
    FIELDINFOINSERT fi{sizeof fi, reinterpret_cast<PFIELDINFO>(CMA_FIRST), TRUE, 9};
    // The message answers with the number of columns the container then has, so 9 also shows that
    // it had none before. Running this setup twice on one page would fail here.
    ASSERT_EQ(LONGFROMMR(WinSendMsg(p.cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(p.cols[1]), MPFROMP(&fi))), 9u);
    SetSplit(p);
  }
  static void SetSplit(Page& p) {
    CNRINFO info{};
    info.cb = sizeof info;
    // Names the last column left of the split bar: icon and description stay on the left, columns
    // 3 to 9 scroll on the right.
    info.pFieldInfoLast = p.cols[2];
    info.xVertSplitbar = 180;
    WinSendMsg(p.cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
  }
  void CyclePasswordMode(Page& p) {
    // Steps through 0, 1, 2 and back to 0.
    p.passwordMode = p.passwordMode == 2 ? 0 : p.passwordMode + 1;
    ConfigureColumns(p);
    // The descriptors were changed behind the container's back; this message makes it read them
    // again. The split is then set once more.
    WinSendMsg(p.cnr, CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
    SetSplit(p);
    PmTestPumpUntilIdle();
  }

  PSZ Text(const std::string& s) {
    // A deque leaves its strings where they are when it grows, so the pointers handed out earlier
    // stay valid. In a vector, a short string's characters would move with it and the records
    // would point to freed memory. Replaced texts also stay until the fixture goes.
    texts_.push_back(s);
    return texts_.back().data();
  }

  // FillContainer: one chain of records, inserted one at a time at the end, no redraw.
  std::vector<KeyRecord*> Fill(Page& p, const std::vector<std::vector<std::string>>& rows) {
    // CM_ALLOCRECORD wants only the bytes beyond RECORDCORE, and gives one chain with a record for
    // each row.
    auto* rec = static_cast<PRECORDCORE>(WinSendMsg(
        p.cnr, CM_ALLOCRECORD, MPFROMLONG(sizeof(KeyRecord) - sizeof(RECORDCORE)), MPFROMSHORT(rows.size())));
    std::vector<KeyRecord*> recs;
    for (const auto& row : rows) {
      EXPECT_NE(rec, nullptr);
      auto* k = reinterpret_cast<KeyRecord*>(rec);
      k->PasswordMask = g_mask;
      k->core.hptrIcon = icon_;
      // row[0] belongs to field 2. The row {"Bank", "anna"} thus fills description and user, and
      // fields 4 to 9 get "----". An empty string in a row is kept as it is, unlike a missing one.
      for (int id = 2; id <= 9; ++id)
        TextOf(k, id) = Text(id - 2 < static_cast<int>(row.size()) ? row[id - 2] : "----");
      k->ExpireCheck = 1;
      RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, FALSE, CMA_TOP, 1};
      WinSendMsg(p.cnr, CM_INSERTRECORD, MPFROMP(rec), MPFROMP(&ri));
      recs.push_back(k);
      // The link is followed after the record has been inserted, so this relies on the insertion
      // leaving it alone. The check after the loop expects the chain to end exactly with the last
      // row.
      rec = rec->preccNextRecord;
    }
    EXPECT_EQ(rec, nullptr);
    return recs;
  }

  static KeyRecord* Selected(HWND cnr) {
    // CMA_FIRST starts the search at the first record. The container is single-selection, so this
    // is the one selected record, or null.
    return reinterpret_cast<KeyRecord*>(
        WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED)));
  }
  static void InvalidateAll(HWND cnr) {
    // A count of 0 with no array stands for all records. CMA_NOREPOSITION redraws them where they
    // are.
    WinSendMsg(cnr, CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
  }
  static void InsertAtEnd(HWND cnr, KeyRecord* r) {
    RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, TRUE, CMA_TOP, 1};
    ASSERT_NE(LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&ri))), 0u);
  }
  static KeyRecord* Alloc(HWND cnr) {
    return static_cast<KeyRecord*>(
        WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(sizeof(KeyRecord) - sizeof(RECORDCORE)), MPFROMSHORT(1)));
  }
  static void RemoveSelected(HWND cnr) {
    PRECORDCORE sel = &Selected(cnr)->core;
    // The message takes an array of record pointers, here of length 1. Without CMA_FREE the record
    // leaves the container but its memory is not released.
    if (Selected(cnr)) WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(&sel), MPFROM2SHORT(1, CMA_INVALIDATE));
    InvalidateAll(cnr);
  }
  // The texts of field id in item order (SnapshotRecords), filtered records included.
  static std::vector<std::string> Walk(HWND cnr, int id = 2) {
    std::vector<std::string> out;
    // CMA_ITEMORDER follows the container's own sequence and not the screen. A null record goes
    // with CMA_FIRST, and a null answer ends the loop below.
    auto next = [&](PRECORDCORE r, USHORT cmd) {
      return static_cast<PRECORDCORE>(
          WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(cmd, CMA_ITEMORDER)));
    };
    for (PRECORDCORE r = next(nullptr, CMA_FIRST); r; r = next(r, CMA_NEXT))
      out.push_back(TextOf(reinterpret_cast<KeyRecord*>(r), id) ? TextOf(reinterpret_cast<KeyRecord*>(r), id)
                                                                : "");
    return out;
  }
  // What a person reads in the row of a record, column by column of the right half.
  static std::string Shown(HWND cnr, int row, int column) {
    // More than one tree view can sit under the container, each hiding some columns, so the one
    // that is visible and shows the column is asked. column counts from 0: position 4, the
    // password, is column 3. Pages that are not on top have no visible view and give "<hidden>".
    for (auto* v : PmTestWidgetOf(cnr)->findChildren<QTreeView*>())
      if (v->isVisible() && !v->isColumnHidden(column))
        return v->model()->index(row, column).data().toString().toStdString();
    return "<hidden>";
  }
  static bool ColumnShown(HWND cnr, int column) {
    for (auto* v : PmTestWidgetOf(cnr)->findChildren<QTreeView*>())
      if (v->isVisible() && !v->isColumnHidden(column)) return true;
    return false;
  }

  // The page client's CN_ENDEDIT.
  void EndEdit(PCNREDITDATA data) {
    auto* rec = reinterpret_cast<KeyRecord*>(data->pRecord);
    // An edit without a column, as in icon view, concerns the description, so 2 is the starting
    // value.
    int id = 2;
    if (data->pFieldInfo && data->pFieldInfo->offStruct != FieldOffset(2)) {
      // The column is recognised by its offset, not its position. An offset that belongs to none
      // of the fields 3 to 7 leaves id at 0, and the edit is dropped.
      id = 0;
      for (int f = 3; f <= 7; ++f)
        if (data->pFieldInfo->offStruct == FieldOffset(f)) id = f;
      if (!id) return;
    }
    // Copied before the new text is stored, because the edited field may be the password itself.
    const std::string oldPassword = rec->Password ? rec->Password : "";
    HWND mle = WinWindowFromID(data->hwndCnr, CID_MLE);
    // One byte more than the text for the closing zero, and never less than 4096. Taking c_str()
    // afterwards cuts the string at that zero.
    std::string buffer(std::max<size_t>(data->cbText + 1, 4096), '\0');
    WinQueryWindowText(mle, static_cast<LONG>(buffer.size()), buffer.data());
    std::string text = buffer.c_str();
    if (text.empty() || text == " ") text = "----";
    TextOf(rec, id) = Text(text);
    // Compares the characters, not the pointers: typing "old" over "old" keeps the date, "n3w"
    // sets it. A record without a date gets one whichever field was edited.
    if (oldPassword != rec->Password || !rec->LastUpdate || !*rec->LastUpdate)
      rec->LastUpdate = Text("2026/12/22");
  }

  // The page client's CN_CONTEXTMENU.
  void ContextMenu(HWND client, PRECORDCORE rec) {
    // A click on empty space brings no record. The notification has been noted by then, but no
    // menu opens.
    if (!rec) return;
    POINTL at;
    WinQueryPointerPos(HWND_DESKTOP, &at);
    // WinPopupMenu below takes the position in the coordinates of its parent window, the client,
    // while the pointer is reported in those of the desktop.
    WinMapWindowPoints(HWND_DESKTOP, client, &at, 1);
    popup_ = WinLoadMenu(frame_, NULLHANDLE, 400);
    ASSERT_NE(popup_, 0u);
    // TRUE makes the search go down into submenus, where the placeholders 2000 and 2100 are.
    WinSendMsg(popup_, MM_DELETEITEM, MPFROM2SHORT(2100, TRUE), nullptr);
    WinSendMsg(popup_, MM_DELETEITEM, MPFROM2SHORT(2000, TRUE), nullptr);
    for (size_t i = 0; i < pages_.size(); ++i) {
      for (USHORT sub : {USHORT(293), USHORT(294)}) {
        MENUITEM item{};
        ASSERT_TRUE(LONGFROMMR(WinSendMsg(popup_, MM_QUERYITEM, MPFROM2SHORT(sub, TRUE), MPFROMP(&item))));
        // The item's number is the page's index in pages_ plus 3000 or 3100, which PageClientProc
        // subtracts again. The index means the right page only as long as pages_ does not change
        // while the menu is open.
        MENUITEM add{MIT_END, MIS_TEXT, 0, static_cast<USHORT>((sub == 293 ? 3000 : 3100) + i), 0, 0};
        WinSendMsg(item.hwndSubMenu, MM_INSERTITEM, MPFROMP(&add), MPFROMP(pages_[i].name.c_str()));
      }
    }
    // The client is the owner as well as the parent, so the chosen command arrives at
    // PageClientProc and not at the main window.
    WinPopupMenu(client, client, popup_, at.x, at.y, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
  }

  void CopyTo(size_t i) {
    KeyRecord* source = Selected(CurrentPage()->cnr);
    if (!source || i >= pages_.size()) return;
    Page& dest = pages_[i];
    // A page that was never shown with details gets its columns before its first record.
    if (dest.cols.empty()) SetupDetailView(dest);
    KeyRecord* r = Alloc(dest.cnr);
    r->PasswordMask = g_mask;
    r->core.pszIcon = Text(source->core.pszIcon);
    r->core.hptrIcon = source->core.hptrIcon;
    // Each text is copied into a string of its own; a null text stays null.
    for (int id = 3; id <= 9; ++id) TextOf(r, id) = TextOf(source, id) ? Text(TextOf(source, id)) : nullptr;
    r->ExpireCheck = source->ExpireCheck;
    InsertAtEnd(dest.cnr, r);
    InvalidateAll(dest.cnr);
  }
  void MoveTo(size_t i) {
    Page* top = CurrentPage();
    KeyRecord* source = Selected(top->cnr);
    if (!source || i >= pages_.size()) return;
    Page& dest = pages_[i];
    if (dest.cols.empty()) SetupDetailView(dest);
    KeyRecord* r = Alloc(dest.cnr);
    // Copies the whole record, the container's part included. Old and new record share their text
    // pointers, which texts_ keeps alive, and the selection state travels along.
    std::memcpy(r, source, sizeof(KeyRecord));
    InsertAtEnd(dest.cnr, r);
    RemoveSelected(top->cnr);
    InvalidateAll(dest.cnr);
  }

  std::string StatusLine() {
    auto* label = PmTestWidgetOf(notebook_)->findChild<QLabel*>(QStringLiteral("statusLine"));
    return label && label->isVisible() ? label->text().toStdString() : "<none>";
  }

  struct PageNote {
    HWND client;
    USHORT id;
    USHORT code;
  };
  std::vector<USHORT> PageCodes() const {
    std::vector<USHORT> out;
    for (const PageNote& n : pageNotes_)
      if (n.code != CN_EMPHASIS) out.push_back(n.code);
    return out;
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND frame_ = 0;
  HWND notebook_ = 0;
  HWND popup_ = 0;
  HPOINTER icon_ = 0;
  CellDef pageTemplate_{};
  // A deque, because tests hold a Page& while they append more pages.
  std::deque<Page> pages_;
  std::deque<std::string> texts_;
  std::vector<USHORT> mainCommands_;
  std::vector<std::pair<USHORT, USHORT>> mainControls_;
  std::vector<ULONG> selected_;
  std::vector<PageNote> pageNotes_;
  std::vector<USHORT> pageCommands_;
};

}  // namespace

TEST_F(PageViews, PagesAreCellsThatFillThePageAndOnlyTheTopOneShows) {
  Page& first = AddBlankPage();
  Page& second = AddBlankPage();
  Page& third = AddBlankPage();
  second.name = "Mail";
  WinSendMsg(notebook_, BKM_SETTABTEXT, MPFROMLONG(second.id), MPFROMP("Mail"));
  WinSendMsg(notebook_, BKM_SETSTATUSLINETEXT, MPFROMLONG(second.id), MPFROMP("Mail accounts"));

  // Walking the notebook gives the pages in the order they were appended.
  std::vector<ULONG> order;
  for (ULONG id = QueryPage(0, BKA_FIRST); id; id = QueryPage(id, BKA_NEXT)) order.push_back(id);
  EXPECT_EQ(order, (std::vector<ULONG>{first.id, second.id, third.id}));
  // Appending pages does not turn to them: the first page stays on top.
  EXPECT_EQ(QueryPage(0, BKA_TOP), first.id);
  EXPECT_TRUE(WinIsWindowVisible(first.cell));
  EXPECT_FALSE(WinIsWindowVisible(second.cell));
  EXPECT_EQ(StatusLine(), "Blank");

  // The cell fills the page area and its one pane, the container, fills the cell.
  SWP cell{}, cnr{}, book{};
  WinQueryWindowPos(first.cell, &cell);
  WinQueryWindowPos(first.cnr, &cnr);
  WinQueryWindowPos(notebook_, &book);
  EXPECT_GT(cell.cx, book.cx - 20);
  EXPECT_GT(cell.cy, book.cy / 2);
  EXPECT_GT(cnr.cx, cell.cx - 10);
  EXPECT_GT(cnr.cy, cell.cy - 10);

  // A person clicks the tab "Mail": the main window hears of it, the page shows.
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, second.id));
  EXPECT_EQ(QueryPage(0, BKA_TOP), second.id);
  // Exactly one entry, so neither appending the pages nor setting their texts was reported as a
  // selection.
  EXPECT_EQ(selected_, (std::vector<ULONG>{second.id}));
  EXPECT_EQ(StatusLine(), "Mail accounts");
  EXPECT_TRUE(WinIsWindowVisible(second.cell));
  EXPECT_FALSE(WinIsWindowVisible(first.cell));
  WinQueryWindowPos(second.cell, &cell);
  EXPECT_GT(cell.cy, book.cy / 2);  // sized on turning, not only when first shown

  // Page New turns to the new last page.
  Page& fourth = AddBlankPage();
  WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(fourth.id), nullptr);
  PmTestPumpUntilIdle();
  EXPECT_EQ(CurrentPage(), &pages_.back());
  EXPECT_TRUE(WinIsWindowVisible(fourth.cell));
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("review_views_notebook.png")));
}

TEST_F(PageViews, DeletingPagesKeepsOneBlankPageAndFreesTheirRecords) {
  Page& only = AddBlankPage();
  SetupDetailView(only);
  Fill(only, {{"Bank", "anna", "pw"}, {"Shop", "bob", "pw2"}});
  WinSendMsg(notebook_, BKM_SETTABTEXT, MPFROMLONG(only.id), MPFROMP("Money"));
  WinSendMsg(notebook_, BKM_SETSTATUSLINETEXT, MPFROMLONG(only.id), MPFROMP("Money"));
  // Copied now, because the deletion erases the Page that the reference names.
  const ULONG old = only.id;
  DeleteCurrentPage();  // the only page: a blank one comes first, then the old goes
  ASSERT_EQ(pages_.size(), 1u);
  EXPECT_NE(pages_[0].id, old);
  EXPECT_EQ(QueryPage(0, BKA_FIRST), pages_[0].id);
  EXPECT_EQ(QueryPage(0, BKA_TOP), pages_[0].id);
  EXPECT_EQ(StatusLine(), "Blank");
  EXPECT_TRUE(WinIsWindowVisible(pages_[0].cell));

  AddBlankPage();
  AddBlankPage();
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, pages_[1].id));
  DeleteCurrentPage();  // one of several: the notebook picks the page shown next
  ASSERT_EQ(pages_.size(), 2u);
  EXPECT_NE(CurrentPage(), nullptr);
  EXPECT_TRUE(WinIsWindowVisible(CurrentPage()->cell));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(notebook_, BKM_QUERYPAGECOUNT, nullptr, MPFROMSHORT(BKA_END))), 2u);
}

TEST_F(PageViews, TheContainersNotificationsReachItsPageClientNotTheMainWindow) {
  Page& a = AddBlankPage();
  Page& b = AddBlankPage();
  SetupDetailView(a);
  SetupDetailView(b);
  Fill(a, {{"Bank"}});
  auto recs = Fill(b, {{"Mail", "carol"}, {"Forum", "dave"}});
  WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(b.id), nullptr);
  PmTestPumpUntilIdle();
  // Adding and turning pages makes the notebook send notes of its own; the check at the end is
  // about the two actions that follow.
  mainControls_.clear();

  ASSERT_TRUE(PmTestDoubleClickRecord(b.cnr, &recs[1]->core, b.cols[3]));
  PmTestPressKey(Qt::Key_Return, 0, b.cnr);
  EXPECT_EQ(PageCodes(), (std::vector<USHORT>{CN_ENTER, CN_ENTER}));
  for (const PageNote& n : pageNotes_) {
    // The notes must come from the client window inside the cell of page b, not from the cell's
    // frame or from page a.
    EXPECT_EQ(n.client, WinWindowFromID(b.cell, FID_CLIENT));
    EXPECT_EQ(n.id, 1009);
  }
  // Enter became "Configure Record" at the main window, once per press.
  EXPECT_EQ(mainCommands_, (std::vector<USHORT>{260, 260}));
  EXPECT_EQ(Selected(b.cnr), recs[1]);
  for (auto& [id, code] : mainControls_)
    EXPECT_EQ(id, 1004) << "container note " << code << " at the main window";
}

TEST_F(PageViews, ThePopupMenuListsThePagesAndItsCommandsComeBackToThePage) {
  // Only the stored name changes, not the tab. That is enough here, as ContextMenu takes its item
  // texts from pages_.
  AddBlankPage().name = "Money";
  AddBlankPage().name = "Mail";
  AddBlankPage().name = "Games";
  Page& a = pages_[0];
  SetupDetailView(a);
  auto recs = Fill(a, {{"Bank", "anna"}, {"Shop", "bob"}});
  PmTestPumpUntilIdle();

  // Right-clicking empty space shows no menu.
  SWP cnr{};
  WinQueryWindowPos(a.cnr, &cnr);
  // Button 2 is the right one. Two rows take up only the top of the container, so its middle is
  // empty space.
  PmTestClick(a.cnr, cnr.cx / 2, cnr.cy / 2, 2);
  EXPECT_EQ(PmTestShownPopupMenu(), 0u);
  // The note shows that the click did arrive and that the handler itself chose to open no menu.
  ASSERT_FALSE(pageNotes_.empty());
  EXPECT_EQ(PageCodes().back(), CN_CONTEXTMENU);

  ASSERT_TRUE(PmTestClickRecord(a.cnr, &recs[1]->core, a.cols[3], 2));
  HWND shown = PmTestShownPopupMenu();
  ASSERT_NE(shown, 0u);
  MENUITEM copyTo{}, moveTo{};
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(popup_, MM_QUERYITEM, MPFROM2SHORT(293, TRUE), MPFROMP(&copyTo))));
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(popup_, MM_QUERYITEM, MPFROM2SHORT(294, TRUE), MPFROMP(&moveTo))));
  EXPECT_EQ(PmTestMenuTexts(copyTo.hwndSubMenu), (std::vector<std::string>{"Money", "Mail", "Games"}));
  EXPECT_EQ(PmTestMenuTexts(moveTo.hwndSubMenu), (std::vector<std::string>{"Money", "Mail", "Games"}));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(popup_, MM_ISITEMVALID, MPFROM2SHORT(2000, TRUE), nullptr)));
  // The record under the pointer is the selected one, so Copy To acts on it.
  EXPECT_EQ(Selected(a.cnr), recs[1]);

  // 3002 is page index 2, "Games". It has no columns yet, so CopyTo sets them up before it inserts
  // "Shop".
  ASSERT_TRUE(PmTestChooseMenuItem(shown, 3002));
  EXPECT_EQ(pageCommands_, (std::vector<USHORT>{3002}));
  EXPECT_EQ(Walk(pages_[2].cnr), (std::vector<std::string>{"Shop"}));
  EXPECT_EQ(Walk(pages_[2].cnr, 3), (std::vector<std::string>{"bob"}));

  // A forwarded command is carried out before the popup's command returns.
  ASSERT_TRUE(PmTestClickRecord(a.cnr, &recs[0]->core, a.cols[3], 2));
  HWND again = PmTestShownPopupMenu();
  ASSERT_NE(again, 0u);
  ASSERT_TRUE(PmTestChooseMenuItem(again, 401));
  EXPECT_EQ(mainCommands_, (std::vector<USHORT>{291}));
}

TEST_F(PageViews, EditingInPlaceIsTakenOverByThePageClient) {
  Page& p = AddBlankPage();
  SetupDetailView(p);
  auto recs = Fill(p, {{"Bank", "anna", "old", "----", "----", "----", "2026/01/01", "2027/01/01"}});
  PmTestPumpUntilIdle();

  struct Case {
    int column;         // position of the column edited
    std::string typed;  // empty: the text is deleted
    std::string stored;
    std::string lastUpdate;
  };
  // The cases run in order on one record and build on each other. The last one expects 2026/12/22
  // only because the password case before it set that date; editing a description does not change
  // it.
  const Case cases[] = {
      {3, "", "----", "2026/01/01"},    // user emptied: placeholder, date kept
      {4, "old", "old", "2026/01/01"},  // same password: an edit that changed nothing
      {4, "n3w", "n3w", "2026/12/22"},  // new password: dated today
      {2, "Savings bank", "Savings bank", "2026/12/22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    ASSERT_TRUE(PmTestClickRecord(p.cnr, &recs[0]->core, p.cols[c.column]));
    PmTestPressKey(Qt::Key_F2);
    ASSERT_NE(WinWindowFromID(p.cnr, CID_MLE), 0u);
    // Delete alone has to empty the field, which it does only if the whole text is selected when
    // editing starts. Typed text replaces the old one for the same reason.
    if (c.typed.empty())
      PmTestPressKey(Qt::Key_Delete);
    else
      PmTestTypeText(c.typed);
    PmTestPressKey(Qt::Key_Return);
    EXPECT_EQ(TextOf(recs[0], c.column), c.stored);
    EXPECT_EQ(recs[0]->LastUpdate, c.lastUpdate);
    // The container shows the new text without being told to redraw.
    EXPECT_EQ(Shown(p.cnr, 0, c.column - 1), c.stored);
  }

  // The dates are read-only.
  ASSERT_TRUE(PmTestClickRecord(p.cnr, &recs[0]->core, p.cols[8]));
  PmTestPressKey(Qt::Key_F2);
  EXPECT_EQ(WinWindowFromID(p.cnr, CID_MLE), 0u);

  // In icon view the icon text is the description, edited without a column.
  SetView(p.cnr, CV_ICON | CA_DETAILSVIEWTITLES);
  PmTestPumpUntilIdle();
  // No column is given, so EndEdit receives no field descriptor and falls back on the description.
  ASSERT_TRUE(PmTestClickRecord(p.cnr, &recs[0]->core));
  PmTestPressKey(Qt::Key_F2);
  PmTestTypeText("Bank");
  PmTestPressKey(Qt::Key_Return);
  EXPECT_STREQ(recs[0]->core.pszIcon, "Bank");
  SetView(p.cnr, CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(p.cnr, 0, 1), "Bank");
}

TEST_F(PageViews, PasswordModesSortFilterAndMovingBetweenPages) {
  Page& a = AddBlankPage();
  Page& b = AddBlankPage();
  SetupDetailView(a);
  auto recs = Fill(a, {{"zeta", "alice", "pw1", "", "", "", "2026/03/01", "2020/01/01"},
                       {"Alpha", "Zed", "pw2", "", "", "", "2026/01/01", "2999/01/01"},
                       {"mid", "", "pw3", "", "", "", "2026/02/01", "2021/06/01"}});
  recs[2]->User = nullptr;  // a missing text sorts as the empty text
  // "zeta" expired in 2020, but with its check switched off the filter further down must not count
  // it as expired.
  recs[0]->ExpireCheck = 0;
  InvalidateAll(a.cnr);
  PmTestPumpUntilIdle();
  CNRINFO info{};
  info.cb = sizeof info;
  WinSendMsg(a.cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
  EXPECT_EQ(info.cRecords, 3u);
  EXPECT_EQ(info.cFields, 9u);

  // Masked, hidden, shown again.
  CyclePasswordMode(a);
  // Column 3 is the password at position 4, now in mode 1.
  EXPECT_EQ(Shown(a.cnr, 0, 3), "--------");
  ASSERT_TRUE(PmTestClickRecord(a.cnr, &recs[0]->core, a.cols[4]));
  PmTestPressKey(Qt::Key_F2);
  // No edit field opens, because the masked column is read-only.
  EXPECT_EQ(WinWindowFromID(a.cnr, CID_MLE), 0u);
  CyclePasswordMode(a);
  EXPECT_FALSE(ColumnShown(a.cnr, 3));
  CyclePasswordMode(a);
  EXPECT_EQ(Shown(a.cnr, 0, 3), "pw1");

  // Sorting with the page's comparison: bytes as unsigned, key in the storage argument.
  auto compare = [](PRECORDCORE x, PRECORDCORE y, PVOID key) -> SHORT {
    // The storage argument carries the field number itself, not a pointer to it.
    const int id = static_cast<int>(reinterpret_cast<uintptr_t>(key));
    const char* s = TextOf(reinterpret_cast<KeyRecord*>(x), id);
    const char* t = TextOf(reinterpret_cast<KeyRecord*>(y), id);
    const int r = std::strcmp(s ? s : "", t ? t : "");
    return static_cast<SHORT>(r < 0 ? -1 : r > 0);
  };
  // The plus sign turns the lambda into a plain function pointer, which can then travel in a
  // message parameter. By user, the missing text comes first, and "Zed" precedes "alice" because
  // capitals have lower byte values.
  WinSendMsg(a.cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(+compare), MPFROMSHORT(3));
  EXPECT_EQ(Walk(a.cnr), (std::vector<std::string>{"mid", "Alpha", "zeta"}));
  // Dates written year first sort correctly as text: January for "Alpha", February for "mid",
  // March for "zeta".
  WinSendMsg(a.cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(+compare), MPFROMSHORT(8));
  EXPECT_EQ(Walk(a.cnr), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(a.cnr, 0, 1), "Alpha");

  // The expired filter hides the rest from the eye, not from the snapshot walk.
  auto expired = [](PRECORDCORE r, PVOID on) -> BOOL {
    auto* k = reinterpret_cast<KeyRecord*>(r);
    // A null argument lets every record through, which is how the filter is lifted below. With 1,
    // only "mid" passes: its check is on and 2021/06/01 is not after 2026/12/22. "Alpha" runs
    // until 2999, and "zeta" is not checked.
    return !on || (k->ExpireCheck && std::strcmp(k->ExpiryDate, "2026/12/22") <= 0);
  };
  WinSendMsg(a.cnr, CM_FILTER, reinterpret_cast<MPARAM>(+expired), MPFROMLONG(1));
  PmTestPumpUntilIdle();
  POINTL at;
  EXPECT_TRUE(PmTestRecordPoint(a.cnr, &recs[2]->core, nullptr, &at));
  // A record that is filtered out has no place on the screen, so no point can be found for it.
  EXPECT_FALSE(PmTestRecordPoint(a.cnr, &recs[0]->core, nullptr, &at));
  EXPECT_FALSE(PmTestRecordPoint(a.cnr, &recs[1]->core, nullptr, &at));
  EXPECT_EQ(Walk(a.cnr), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  WinSendMsg(a.cnr, CM_FILTER, reinterpret_cast<MPARAM>(+expired), MPFROMLONG(0));
  PmTestPumpUntilIdle();
  EXPECT_TRUE(PmTestRecordPoint(a.cnr, &recs[0]->core, nullptr, &at));

  // Move "mid" to the other page, whose columns are set up first, then copy "zeta" there.
  ASSERT_TRUE(PmTestClickRecord(a.cnr, &recs[2]->core, a.cols[2]));
  // Index 1 is page b. Page a is still on top, so its selected record "mid" is the one that moves.
  MoveTo(1);
  EXPECT_EQ(Walk(a.cnr), (std::vector<std::string>{"Alpha", "zeta"}));
  EXPECT_EQ(Walk(b.cnr), (std::vector<std::string>{"mid"}));
  EXPECT_EQ(Walk(b.cnr, 4), (std::vector<std::string>{"pw3"}));
  ASSERT_TRUE(PmTestClickRecord(a.cnr, &recs[0]->core, a.cols[2]));
  CopyTo(1);
  EXPECT_EQ(Walk(a.cnr), (std::vector<std::string>{"Alpha", "zeta"}));
  EXPECT_EQ(Walk(b.cnr), (std::vector<std::string>{"mid", "zeta"}));
  // The moved record came with its selection; the page still has one selected record at most.
  KeyRecord* selB = Selected(b.cnr);
  if (selB) {
    // Asks for the next selected record after selB; null means there is no second one.
    EXPECT_EQ(WinSendMsg(b.cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(selB), MPFROMSHORT(CRA_SELECTED)), nullptr);
  }
  // Shown reads visible views only, so page b has to be on top first.
  WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(b.id), nullptr);
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(b.cnr, 0, 1), "mid");
  EXPECT_EQ(Shown(b.cnr, 1, 2), "alice");

  // Removing with CMA_FREE takes the record out for good.
  auto gone = static_cast<PRECORDCORE>(
      WinSendMsg(b.cnr, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
  ASSERT_NE(gone, nullptr);
  // gone is "mid", the first record. With CMA_FREE its memory goes too, so the pointer must not be
  // used after this.
  WinSendMsg(b.cnr, CM_REMOVERECORD, MPFROMP(&gone), MPFROM2SHORT(1, CMA_FREE | CMA_INVALIDATE));
  EXPECT_EQ(Walk(b.cnr), (std::vector<std::string>{"zeta"}));
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("review_views_moved.png")));
}

TEST_F(PageViews, RightClickingTheScrollBarsOpensNoForeignMenu) {
  Page& p = AddBlankPage();
  SetupDetailView(p);
  Fill(p, {{"Bank", "anna"}});
  SetSplit(p);
  PmTestPumpUntilIdle();
  // A menu of the toolkit's own would run its own modal loop: close it if it comes.
  bool sawMenu = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      sawMenu = true;
      menu->close();
    }
  });
  // The timer also fires inside a modal loop, so a menu that blocks the click below is still
  // noticed and closed.
  closer.start(100);
  SWP cnr{};
  WinQueryWindowPos(p.cnr, &cnr);
  // Window coordinates start at the bottom, so a height of 6 falls on the scroll bar. Three
  // quarters of the width lies right of the split at 180, and 60 lies left of it.
  PmTestClick(p.cnr, cnr.cx * 3 / 4, 6, 2);  // the right half's horizontal scroll bar
  PmTestClick(p.cnr, 60, 6, 2);              // the left half's
  // Gives the timer several turns after the clicks, so a menu that opens late is caught as well.
  PmTestPumpFor(400);
  EXPECT_FALSE(sawMenu);
  EXPECT_EQ(PmTestShownPopupMenu(), 0u);
}

TEST_F(PageViews, APageFilledTheLoadersWayShowsItsRecordsWithoutBeingRedrawn) {
  // LoadPages: the blank page is filled without redraw, then gets its columns and view.
  Page& p = AddBlankPage();
  // Fill touches only the records, so it works before the page has any columns.
  auto recs = Fill(p, {{"Bank", "anna"}, {"Mail", "bob"}, {"Shop", "carol"}});
  SetupDetailView(p);
  SetView(p.cnr, CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
  WinSendMsg(notebook_, BKM_SETTABTEXT, MPFROMLONG(p.id), MPFROMP("Money"));
  WinSendMsg(notebook_, BKM_SETSTATUSLINETEXT, MPFROMLONG(p.id), MPFROMP("Money"));
  PmTestPumpUntilIdle();
  EXPECT_EQ(Shown(p.cnr, 2, 2), "carol");
  EXPECT_EQ(Shown(p.cnr, 0, 1), "Bank");
  POINTL at;
  for (KeyRecord* r : recs) EXPECT_TRUE(PmTestRecordPoint(p.cnr, &r->core, p.cols[3], &at));
  EXPECT_EQ(StatusLine(), "Money");

  // The pop-up menu opens where the pointer is.
  ASSERT_TRUE(PmTestRecordPoint(p.cnr, &recs[1]->core, p.cols[3], &at));
  ASSERT_TRUE(PmTestClickRecord(p.cnr, &recs[1]->core, p.cols[3], 2));
  HWND shown = PmTestShownPopupMenu();
  ASSERT_NE(shown, 0u);
  // The point was taken in container coordinates before the click and is brought to the desktop to
  // compare it with the menu's corner.
  WinMapWindowPoints(p.cnr, HWND_DESKTOP, &at, 1);
  SWP desk{};
  WinQueryWindowPos(HWND_DESKTOP, &desk);
  const QPoint corner = PmTestWidgetOf(shown)->geometry().topLeft();
  EXPECT_LE(std::abs(corner.x() - at.x), 4);
  // Desktop y counts from the bottom, Qt's from the top. On a desktop 1000 high, y = 300 becomes
  // 1000 - 1 - 300 = 699.
  EXPECT_LE(std::abs(corner.y() - (desk.cy - 1 - at.y)), 4);
  PmTestPressKey(Qt::Key_Escape);
  // Closing the menu with Escape sends no command.
  EXPECT_EQ(pageCommands_, std::vector<USHORT>{});
  ASSERT_TRUE(PmTestGrabPng(frame_, PmTestScreenshotPath("review_views_loaded.png")));
}

TEST_F(PageViews, TurningThePageWhileEditingKeepsWhatWasTyped) {
  Page& a = AddBlankPage();
  Page& b = AddBlankPage();
  SetupDetailView(a);
  auto recs = Fill(a, {{"Bank", "anna"}});
  PmTestPumpUntilIdle();
  ASSERT_TRUE(PmTestClickRecord(a.cnr, &recs[0]->core, a.cols[3]));
  PmTestPressKey(Qt::Key_F2);
  ASSERT_NE(WinWindowFromID(a.cnr, CID_MLE), 0u);
  // Enter is not pressed, so the text is still only in the edit field when the tab is clicked.
  PmTestTypeText("annabel");
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, b.id));
  // The edit ends as when the focus goes elsewhere: the page client takes the text in.
  EXPECT_EQ(WinWindowFromID(a.cnr, CID_MLE), 0u);
  // EndEdit wrote this, so CN_ENDEDIT must have been sent before the edit field went away.
  EXPECT_STREQ(recs[0]->User, "annabel");
  ASSERT_TRUE(PmTestClickNotebookTab(notebook_, a.id));
  EXPECT_EQ(Shown(a.cnr, 0, 2), "annabel");
}

TEST_F(PageViews, TheMenuKeyOpensThePopupMenuOfTheSelectedRecord) {
  Page& p = AddBlankPage();
  SetupDetailView(p);
  auto recs = Fill(p, {{"Bank", "anna"}, {"Shop", "bob"}});
  PmTestPumpUntilIdle();
  ASSERT_TRUE(PmTestClickRecord(p.cnr, &recs[1]->core, p.cols[3]));
  // Drops what the click caused, so that the single CN_CONTEXTMENU comes from the key.
  pageNotes_.clear();
  PmTestPressKey(Qt::Key_Menu);
  EXPECT_EQ(PageCodes(), std::vector<USHORT>{CN_CONTEXTMENU});
  HWND shown = PmTestShownPopupMenu();
  ASSERT_NE(shown, 0u);
  // 3000 is page index 0, the page itself. Source and destination are one container, and the copy
  // of "bob" goes to the end.
  ASSERT_TRUE(PmTestChooseMenuItem(shown, 3000));  // Copy To its own page: a duplicate at the end
  EXPECT_EQ(Walk(p.cnr, 3), (std::vector<std::string>{"anna", "bob", "bob"}));
}
