// The program's three dialogs in miniature: the record, page and password dialogs
// built from their templates as the program's resources lay them out, with dialog
// procedures that make the same calls in the same order, worked through real input.
#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

#include "controls_fixture.h"
#include "runtime/datetime.h"

namespace {

// The templates share these style sets. kBitmap builds on kPush, so the picture buttons are tab
// stops and send WM_COMMAND like the plain ones.
const ULONG kLabel = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
const ULONG kField = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
const ULONG kSpin = WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT;
const ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;
const ULONG kIcon = WS_VISIBLE | SS_ICON;
const ULONG kBitmap = kPush | BS_BITMAP;
// Two non-breaking spaces in UTF-8, used as the text of the icon statics until a handle is set.
const char* const kNbsp2 = "\xC2\xA0\xC2\xA0";

// Indexed by ColumnSlot::ColumnId. Ids run from 1 to 9, so entry 0 stays empty and is there to
// keep the index equal to the id.
const char* const kTitles[10] = {"",    "Icon",          "Description", "User",        "Password",
                                 "URL", "Serial Number", "Memo",        "Last Update", "Expiry Date"};

// ---- templates, as the resources give them -----------------------------------------

DLGTEMPLATE RecordTemplate() {
  // RecordDlgProc and the tests reach the controls by the ids given here, and 0 goes to labels
  // nobody addresses. Coordinates count upward from the bottom edge, so the OK button at y 7 is
  // near the foot of the dialog.
  DLGTEMPLATE t;
  t.id = 1300;
  t.title = "Record Configuration";
  t.x = 16, t.y = 10, t.cx = 246, t.cy = 250;
  // The item order matters for the keyboard: 1302 is the first item with WS_TABSTOP, and the tests
  // expect it to have the focus when the dialog opens.
  t.items = {
      {WC_STATIC, "To change icon, drop icon file on box.", 0, WS_VISIBLE | SS_TEXT | DT_WORDBREAK | DT_TOP,
       10, 178, 159, 48},
      {WC_STATIC, "Icon", 1315, kGroup, 178, 195, 60, 48},
      {WC_STATIC, kNbsp2, 1314, kIcon, 200, 210, 55, 40},
      {WC_STATIC, "Description", 0, kLabel, 10, 180, 50, 9},
      {WC_ENTRYFIELD, "", 1302, kField, 64, 180, 172, 9},
      {WC_STATIC, "User", 0, kLabel, 10, 160, 50, 9},
      {WC_ENTRYFIELD, "", 1304, kField, 64, 160, 172, 9},
      {WC_STATIC, "Password", 0, kLabel, 10, 140, 50, 9},
      {WC_ENTRYFIELD, "", 1306, kField, 64, 140, 172, 9},
      {WC_STATIC, "Serial Number", 0, kLabel, 10, 120, 50, 9},
      {WC_ENTRYFIELD, "", 1308, kField, 64, 120, 172, 9},
      {WC_STATIC, "URL", 0, kLabel, 10, 100, 50, 9},
      {WC_ENTRYFIELD, "", 1310, kField, 64, 100, 172, 9},
      {WC_STATIC, "Memo", 0, kLabel, 10, 80, 50, 9},
      {WC_ENTRYFIELD, "", 1312, kField, 64, 80, 172, 9},
      {WC_STATIC, "Expires on:", 1320, kGroup, 10, 25, 227, 50},
      {WC_STATIC, "Day", 0, kLabel, 10, 50, 20, 9},
      {WC_SPINBUTTON, "", 1322, kSpin, 30, 50, 40, 9},
      {WC_STATIC, "Month", 0, kLabel, 70, 50, 30, 9},
      {WC_SPINBUTTON, "", 1323, kSpin, 100, 50, 40, 9},
      {WC_STATIC, "Year", 0, kLabel, 145, 50, 30, 9},
      {WC_SPINBUTTON, "", 1324, kSpin, 170, 50, 40, 9},
      {WC_BUTTON, "No Expiry", 1321, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 16, 31, 68, 11},
      {WC_BUTTON, "Today", 1325, kPush, 90, 30, 40, 12},
      {WC_BUTTON, "+30 days", 1326, kPush, 140, 30, 40, 12},
      {WC_BUTTON, "-30 days", 1327, kPush, 190, 30, 40, 12},
      {WC_BUTTON, "OK", DID_OK, kPush | BS_DEFAULT, 11, 7, 40, 13},
      {WC_BUTTON, "Cancel", DID_CANCEL, kPush, 69, 6, 40, 14},
  };
  return t;
}

// Group box 1102 marks the area where a program may be dropped. A text such as "#1105" on a
// BS_BITMAP button names the bitmap resource to show, so the numbers must match the bitmaps that
// SetUp registers. A tilde marks the mnemonic letter.
DLGTEMPLATE PageTemplate() {
  DLGTEMPLATE t;
  t.id = 1100;
  t.title = "Page Configuration";
  t.x = 8, t.y = 8, t.cx = 181, t.cy = 200;
  t.items = {
      {WC_STATIC, "~Page Name", 0, kLabel | DT_MNEMONIC, 4, 182, 60, 10},
      {WC_ENTRYFIELD, "", 1101, kField, 78, 182, 94, 10},
      {WC_STATIC, "Application", 0, kLabel, 5, 164, 60, 9},
      {WC_STATIC, "Drop .exe file here", 1102, kGroup, 80, 140, 92, 35},
      {WC_STATIC, kNbsp2, 1103, kIcon, 103, 144, 46, 32},
      {WC_STATIC, "Page Info", 0, kLabel, 4, 125, 60, 10},
      {WC_ENTRYFIELD, "", 1110, kField, 78, 125, 94, 10},
      {WC_LISTBOX, "", 1104, WS_VISIBLE | WS_TABSTOP | LS_OWNERDRAW, 37, 42, 123, 65},
      {WC_BUTTON, "#1105", 1105, kBitmap, 48, 25, 16, 16},
      {WC_BUTTON, "#1106", 1106, kBitmap, 88, 25, 16, 16},
      {WC_BUTTON, "#1107", 1107, kBitmap, 128, 25, 16, 16},
      {WC_STATIC, "Column Order", 1108, kGroup, 24, 20, 148, 98},
      {WC_BUTTON, "~OK", DID_OK, kPush | BS_DEFAULT, 44, 3, 40, 14},
      {WC_BUTTON, "~Cancel", DID_CANCEL, kPush, 100, 3, 40, 14},
  };
  return t;
}

// ES_UNREADABLE masks what is typed. The tildes make Alt+U and Alt+D press the two buttons, whose
// ids are the 1 and 2 that PasswordDlgProc compares with.
DLGTEMPLATE PasswordTemplate() {
  DLGTEMPLATE t;
  t.id = 1200;
  t.title = "Password Configuration";
  t.x = 29, t.y = 28, t.cx = 167, t.cy = 48;
  t.items = {
      {WC_STATIC, "Password", 1201, kLabel, 9, 31, 46, 11},
      {WC_ENTRYFIELD, "", 1202, kField | ES_UNREADABLE, 56, 31, 98, 11},
      {WC_BUTTON, "~Use encryption", DID_OK, kPush | BS_DEFAULT, 9, 3, 70, 14},
      {WC_BUTTON, "~Don't encrypt", DID_CANCEL, kPush, 90, 3, 70, 14},
  };
  return t;
}

// ---- what the procedures share ---------------------------------------------------

// A picture resource: a coloured mark on a transparent square.
PmImageDef Picture(QColor colour, int shape) {
  QImage img(32, 32, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the background must be cleared before the mark is
  // painted.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 5));
  p.setBrush(colour);
  // Shape 0 is an arrow up, 1 a cross, 2 an arrow down and 3 a disc. Another number leaves the
  // square empty.
  if (shape == 0)
    p.drawPolygon(QPolygon({{16, 3}, {29, 17}, {20, 17}, {20, 29}, {12, 29}, {12, 17}, {3, 17}}));
  if (shape == 1) p.drawLine(6, 6, 26, 26), p.drawLine(26, 6, 6, 26);
  if (shape == 2)
    p.drawPolygon(QPolygon({{16, 29}, {29, 15}, {20, 15}, {20, 3}, {12, 3}, {12, 15}, {3, 15}}));
  if (shape == 3) p.drawEllipse(4, 4, 24, 24);
  // Painting has to be finished before the image is encoded. The definition takes the bytes of an
  // image file, hence the PNG written to memory instead of the raw pixels.
  p.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  PmImageDef def;
  def.data.assign(png.begin(), png.end());
  return def;
}

// cch counts the terminating zero, so the default reads up to 4095 characters. The string is then
// cut to the length the query returned. Tests pass 8192 to notice text that has grown past the
// limit.
std::string ItemText(HWND dlg, ULONG id, LONG cch = 4096) {
  std::string buf(static_cast<std::size_t>(cch), '\0');
  const ULONG n = WinQueryDlgItemText(dlg, id, cch, buf.data());
  buf.resize(n);
  return buf;
}

// Blank means empty or exactly one space. Two spaces count as text.
bool Blank(const char* s) { return !*s || std::strcmp(s, " ") == 0; }

// Taking the array by reference keeps sizeof at 4096 and rejects a plain pointer. strncpy writes
// no terminator when the source fills the buffer, so the last byte is set by hand: 4095 characters
// fit whole and longer text is cut.
void Copy(char (&to)[4096], const std::string& from) {
  std::strncpy(to, from.c_str(), sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

// The program-wide slot for the replaced procedure of whichever static icon is subclassed.
PFNWP g_boxPrevious = nullptr;

// The full path of the first dragged item, or nothing when the 260-byte buffers would
// cut it: a cut path can name another file. Tells the source how the drop went.
std::string DroppedFileName(PDRAGINFO info) {
  // Without access there is nothing to free and nobody to answer, so the function leaves before
  // both steps.
  if (!DrgAccessDraginfo(info)) return {};
  std::string path;
  // Only item 0 is looked at. When several files are dropped, the later ones are ignored and get
  // no end of conversation from here.
  if (PDRAGITEM item = DrgQueryDragitemPtr(info, 0)) {
    char folder[260] = "", full[260] = "", name[260] = "";
    // The lengths leave out the terminating zero, so they must be strictly below 260. They are
    // asked for before the names are copied, because a cut copy could not be told from a whole
    // one.
    const bool fits = DrgQueryStrNameLen(item->hstrContainerName) < sizeof folder &&
                      DrgQueryStrNameLen(item->hstrSourceName) < sizeof name;
    DrgQueryStrName(item->hstrContainerName, sizeof folder, folder);
    DrgQueryStrName(item->hstrSourceName, sizeof name, name);
    if (fits && DosQueryPathInfo(folder, FIL_QUERYFULLNAME, full, sizeof full) == NO_ERROR) {
      path = full;
      // The root folder comes back as "/" and keeps its single slash, giving "/key.ico". Any other
      // folder gets one added.
      if (path.empty() || path.back() != '/') path += '/';
      path += name;
      // The joined path has to fit in 260 bytes as well: a folder of 200 characters, a slash and a
      // name of 58 make 259 and pass, while a name of 59 makes 260 and is refused.
      if (path.size() >= sizeof full) path.clear();
    }
    // Sent before the drag information is freed, since item points into it. The result says
    // whether a path was obtained, not whether the file exists or holds an icon; callers decide
    // that afterwards.
    WinSendMsg(item->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
               MPFROMLONG(path.empty() ? DMFL_TARGETFAIL : DMFL_TARGETSUCCESSFUL));
  }
  DrgFreeDraginfo(info);
  return path;
}

// WinQueryWindowPos reports the position relative to the parent, so the rectangle is in the
// dialog's own coordinates, the ones DragOverArea maps the pointer to.
RECTL AreaOf(HWND dlg, ULONG id) {
  SWP s;
  WinQueryWindowPos(WinWindowFromID(dlg, id), &s);
  return RECTL{s.x, s.y, s.x + s.cx, s.y + s.cy};
}

// DM_DRAGOVER on the dialog: inside the group box, edges included.
MRESULT DragOverArea(HWND dlg, const RECTL& area, MPARAM mp2) {
  // The pointer position arrives as two packed 16-bit halves. The cast to SHORT restores the sign:
  // 0xFFF6 becomes -10 and not 65526. The point is in desktop coordinates until it is mapped.
  POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2))};
  WinMapWindowPoints(HWND_DESKTOP, dlg, &p, 1);
  const bool inside = p.x >= area.xLeft && p.x <= area.xRight && p.y >= area.yBottom && p.y <= area.yTop;
  return inside ? MRFROM2SHORT(DOR_DROP, DO_MOVE) : MRFROM2SHORT(DOR_NODROP, 0);
}

// ---- record dialog ---------------------------------------------------------------

struct RecordDialogBlock {
  // The caller owns the block. WinDlgBox hands its address to the dialog procedure, which fills
  // the controls from it and writes the results back into it.
  HPOINTER IconHandle = 0;
  char text[10][4096] = {};  // 1 IconPath ... 9 ExpiryDate
  BOOL HasExpiry = FALSE;
};

// Set in WM_INITDLG and pointing at the caller's block, so it is good only while that dialog runs.
// A dropped path goes into text[1] at once; the fields and dates are written on OK.
RecordDialogBlock* g_record = nullptr;
// The date that "+30 days" and "-30 days" step from. ShowDate sets it together with the spin
// buttons, and ReadDate replaces it from them on OK.
tn::TDateTime g_working{};
RECTL g_recordArea{};

// Spreads the date over the year, month and day spin buttons and remembers it in g_working, so
// that display and working date change together.
void ShowDate(HWND dlg, tn::TDateTime date) {
  int y = 0, m = 0, d = 0;
  tn::DecodeDate(date, y, m, d);
  WinSendDlgItemMsg(dlg, 1324, SPBM_SETCURRENTVALUE, MPFROMLONG(y), nullptr);
  WinSendDlgItemMsg(dlg, 1323, SPBM_SETCURRENTVALUE, MPFROMLONG(m), nullptr);
  WinSendDlgItemMsg(dlg, 1322, SPBM_SETCURRENTVALUE, MPFROMLONG(d), nullptr);
  g_working = date;
}

// SPBQ_UPDATEIFVALID makes a spin button take over typed text before it answers, so a number typed
// without leaving the field still counts. The day is limited last because its maximum depends on
// the other two: 31 with February 2006 gives 28.
void ReadDate(HWND dlg) {
  LONG y = 0, m = 0, d = 0;
  WinSendDlgItemMsg(dlg, 1324, SPBM_QUERYVALUE, MPFROMP(&y), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  WinSendDlgItemMsg(dlg, 1323, SPBM_QUERYVALUE, MPFROMP(&m), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  WinSendDlgItemMsg(dlg, 1322, SPBM_QUERYVALUE, MPFROMP(&d), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  // A day the month lacks becomes the month's last day.
  g_working = tn::EncodeDate(y, m, std::min<int>(d, tn::DaysInMonth(y, m)));
}

// The limit is raised before the text is set. An entry field starts with a much smaller one, which
// would stand in the way of long text.
void SetEntryText(HWND dlg, ULONG id, const char* text) {
  WinSendDlgItemMsg(dlg, id, EM_SETTEXTLIMIT, MPFROMSHORT(4095), nullptr);
  WinSetDlgItemText(dlg, id, text);
}

// The sound form of the icon test: ".ICO" in any case, the path kept as written, since
// a Linux file system tells "key.ico" from "KEY.ICO".
bool LoadRecordIcon(const char* path, HPOINTER& icon) {
  // The capitals are made in a copy used for the name test alone, and the file is opened under the
  // path as given. ".ICO" may stand anywhere in the path.
  std::string upper(path);
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  // Cleared first, so the caller gets 0 on both failure paths: a name without ".ICO", where no
  // file is opened, and a file that does not load.
  icon = 0;
  if (upper.find(".ICO") == std::string::npos) return false;
  icon = WinLoadFileIcon(path, FALSE);
  return icon != 0;
}

// Shared by the icon box and the dialog itself. An empty path changes nothing. Otherwise the path
// is stored even if the file is no icon, and the picture changes only when it loads.
void IconFileDropped(HWND dlg, PDRAGINFO info) {
  const std::string path = DroppedFileName(info);
  if (path.empty()) return;
  Copy(g_record->text[1], path);
  HPOINTER icon = 0;
  if (LoadRecordIcon(g_record->text[1], icon)) {
    // Pointer 242 is set first and the loaded icon directly after it. The drop test expects
    // exactly these two SM_SETHANDLE messages, with the loaded icon second.
    WinSendDlgItemMsg(dlg, 1314, SM_SETHANDLE, MPFROMP(WinLoadPointer(HWND_DESKTOP, 0, 242)), nullptr);
    WinSendDlgItemMsg(dlg, 1314, SM_SETHANDLE, MPFROMP(icon), nullptr);
  }
}

// Sits in front of the static icon's own procedure. A drag over the icon is accepted without an
// area check, since the whole control is a target. The parent is passed on because IconFileDropped
// addresses controls through the dialog. Other messages go to the replaced procedure.
MRESULT EXPENTRY IconBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_DRAGOVER) return MRFROM2SHORT(DOR_DROP, DO_MOVE);
  if (msg == DM_DROP) {
    IconFileDropped(WinQueryWindow(hwnd, QW_PARENT), static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
    return nullptr;
  }
  return g_boxPrevious(hwnd, msg, mp1, mp2);
}

// WM_INITDLG copies the block into the controls, WM_COMMAND steps the date or ends the dialog, and
// the drag messages serve the group box around the icon. What is not answered here must reach
// WinDefDlgProc, which gives a dialog its standard behaviour.
MRESULT EXPENTRY RecordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      // mp2 carries the last argument of WinDlgBox. This comes first because the lines below read
      // the block through g_record.
      g_record = static_cast<RecordDialogBlock*>(PVOIDFROMMP(mp2));
      // g_boxPrevious is one slot shared with the page dialog, so the two dialogs must not be open
      // at the same time: the second would overwrite the procedure the first still forwards to.
      g_boxPrevious = WinSubclassWindow(WinWindowFromID(hwnd, 1314), IconBoxProc);
      g_recordArea = AreaOf(hwnd, 1315);
      WinSendDlgItemMsg(hwnd, 1314, SM_SETHANDLE, MPFROMP(g_record->IconHandle), nullptr);
      // Pairs of control id and index into text. Serial number and URL cross over: 1308 goes with
      // 6 and 1310 with 5. The table under DID_OK has to stay the same, or values would return to
      // the wrong slot.
      const std::pair<ULONG, int> fields[] = {{1302, 2}, {1304, 3}, {1306, 4},
                                              {1310, 5}, {1308, 6}, {1312, 7}};
      for (auto [id, n] : fields) SetEntryText(hwnd, id, g_record->text[n]);
      // The box reads "No Expiry", so its state is the opposite of HasExpiry. The OK branch
      // inverts it again.
      WinSendDlgItemMsg(hwnd, 1321, BM_SETCHECK, MPFROMSHORT(g_record->HasExpiry ? 0 : 1), nullptr);
      // The upper limit comes first, then the lower. The ranges are in place before ShowDate puts
      // values into the spin buttons.
      WinSendDlgItemMsg(hwnd, 1324, SPBM_SETLIMITS, MPFROMLONG(2032), MPFROMLONG(2000));
      WinSendDlgItemMsg(hwnd, 1323, SPBM_SETLIMITS, MPFROMLONG(12), MPFROMLONG(1));
      WinSendDlgItemMsg(hwnd, 1322, SPBM_SETLIMITS, MPFROMLONG(31), MPFROMLONG(1));
      const char* expiry = g_record->text[9];
      // An empty text, a single space, "----" and text that does not parse as a date all end up as
      // no date, and the dialog then starts from today.
      auto date = Blank(expiry) || std::strcmp(expiry, "----") == 0 ? std::nullopt : tn::TryStrToDate(expiry);
      ShowDate(hwnd, date ? *date : tn::Date());
      // FALSE says the procedure has not set the focus itself, so it goes to the first field.
      return MRFROMLONG(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK: {
          const std::pair<ULONG, int> fields[] = {{1302, 2}, {1304, 3}, {1306, 4},
                                                  {1310, 5}, {1308, 6}, {1312, 7}};
          for (auto [id, n] : fields) WinQueryDlgItemText(hwnd, id, 4096, g_record->text[n]);
          // Must come before g_working is turned into text below, because typed days, months and
          // years reach it only here.
          ReadDate(hwnd);
          g_record->HasExpiry =
              SHORT1FROMMR(WinSendDlgItemMsg(hwnd, 1321, BM_QUERYCHECK, nullptr, nullptr)) == 0;
          Copy(g_record->text[9], tn::DateToStr(g_working));
          // Slot 8 is the date of the last update. It is stamped with today on OK alone, so a
          // cancelled dialog keeps the old one.
          Copy(g_record->text[8], tn::DateToStr(tn::Date()));
          // The second argument becomes the return value of WinDlgBox: 1 for OK, 0 for Cancel.
          WinDismissDlg(hwnd, 1);
          return nullptr;
        }
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return nullptr;
        case 1325: ShowDate(hwnd, tn::Date()); return nullptr;
        // Steps count real days from the working date: 2006/01/01 becomes 2006/01/31, and a second
        // press gives 2006/03/02.
        case 1326: ShowDate(hwnd, tn::IncDay(g_working, 30)); return nullptr;
        case 1327: ShowDate(hwnd, tn::IncDay(g_working, -30)); return nullptr;
      }
      break;
    // Here the pointer is over the dialog outside the icon control, so the group box rectangle
    // decides. Over the icon IconBoxProc has already answered.
    case DM_DRAGOVER: return DragOverArea(hwnd, g_recordArea, mp2);
    case DM_DROP: IconFileDropped(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))); return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---- page dialog -----------------------------------------------------------------

struct ColumnSlot {
  // An index into kTitles. Moving a column exchanges this id between two slots, while Displayed
  // stays with its position.
  ULONG ColumnId;
  BYTE Displayed;
};

// Columns is indexed by position, with slot 0 unused. Positions 1 and 2 are fixed and not listed;
// 3 to 9 appear as list items 0 to 6, which is why the code adds 3 to an item index.
struct PageDialogBlock {
  char PageName[4096] = {};
  char PageInfo[4096] = {};
  char Application[4096] = {};
  HPOINTER AppIcon = 0;
  ColumnSlot Columns[10] = {};  // positions 1 to 9
};

PageDialogBlock* g_page = nullptr;
RECTL g_pageArea{};
// One entry for each WM_DRAWITEM, kept so that tests can check which items were drawn, how high
// and whether as selected.
struct Drawn {
  LONG item;
  LONG height;
  bool selected;
};
std::vector<Drawn> g_drawn;
// The item height last answered to WM_MEASUREITEM. The tests compare the drawn heights with it.
LONG g_measured = 0;

// The cast to SHORT matters when nothing is selected: the low half is then 0xFFFF, which must
// become -1 (LIT_NONE) and not 65535, or the sel < 0 and sel > 0 checks would go wrong.
LONG Selected(HWND dlg) {
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendDlgItemMsg(dlg, 1104, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void ProgramIconShown(HWND dlg, HPOINTER icon) {
  WinSendDlgItemMsg(dlg, 1103, SM_SETHANDLE, MPFROMP(WinLoadPointer(HWND_DESKTOP, 0, 242)), nullptr);
  WinSendDlgItemMsg(dlg, 1103, SM_SETHANDLE, MPFROMP(icon), nullptr);
}

// Works like IconBoxProc, with a stricter rule for storing: Application changes only if an icon
// can be loaded from the file. A file that does not exist therefore leaves the old application
// when dropped on the box, while the dialog's own DM_DROP stores its path.
MRESULT EXPENTRY ProgramBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_DRAGOVER) return MRFROM2SHORT(DOR_DROP, DO_MOVE);
  if (msg == DM_DROP) {
    const std::string path = DroppedFileName(static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
    if (HPOINTER icon = WinLoadFileIcon(path.c_str(), FALSE)) {
      ProgramIconShown(WinQueryWindow(hwnd, QW_PARENT), icon);
      Copy(g_page->Application, path);
    }
    return nullptr;
  }
  return g_boxPrevious(hwnd, msg, mp1, mp2);
}

// Both arguments are list items and must lie in 0 to 6; the callers check this. With sel 0 and
// other 1, the ids in positions 3 and 4 change places, so "User" and "Password" swap. Both texts
// are rewritten and the selection follows the moved column.
void SwapColumns(HWND dlg, LONG sel, LONG other) {
  std::swap(g_page->Columns[sel + 3].ColumnId, g_page->Columns[other + 3].ColumnId);
  for (LONG i : {sel, other})
    WinSendDlgItemMsg(dlg, 1104, LM_SETITEMTEXT, MPFROMSHORT(i),
                      MPFROMP(kTitles[g_page->Columns[i + 3].ColumnId]));
  WinSendDlgItemMsg(dlg, 1104, LM_SELECTITEM, MPFROMSHORT(other), MPFROMLONG(TRUE));
}

// The list is owner-drawn, so this procedure also measures and paints its items. Column changes go
// straight into the caller's block, while the two entry fields are read back only on OK.
MRESULT EXPENTRY PageDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      g_page = static_cast<PageDialogBlock*>(PVOIDFROMMP(mp2));
      WinSendDlgItemMsg(hwnd, 1101, EM_SETTEXTLIMIT, MPFROMSHORT(4095), nullptr);
      WinSendDlgItemMsg(hwnd, 1110, EM_SETTEXTLIMIT, MPFROMSHORT(4095), nullptr);
      // Uses the same slot as the record dialog, filled anew each time a dialog opens.
      g_boxPrevious = WinSubclassWindow(WinWindowFromID(hwnd, 1103), ProgramBoxProc);
      g_pageArea = AreaOf(hwnd, 1102);
      WinSetDlgItemText(hwnd, 1101, g_page->PageName);
      WinSetDlgItemText(hwnd, 1110, g_page->PageInfo);
      WinSendDlgItemMsg(hwnd, 1103, SM_SETHANDLE, MPFROMP(g_page->AppIcon), nullptr);
      // Inserting at the end keeps position p at list item p - 3, the relation that drawing,
      // swapping and switching depend on.
      for (int p = 3; p <= 9; ++p)
        WinSendDlgItemMsg(hwnd, 1104, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                          MPFROMP(kTitles[g_page->Columns[p].ColumnId]));
      // The three column buttons act on the selected item, so the list starts with one.
      WinSendDlgItemMsg(hwnd, 1104, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
      return MRFROMLONG(FALSE);
    // The item height is the larger of the font's line height and the height of the check mark, so
    // neither is cut. The presentation space and the bitmap are both given back before returning.
    case WM_MEASUREITEM: {
      FONTMETRICS fm{};
      HPS hps = WinGetPS(hwnd);
      GpiQueryFontMetrics(hps, sizeof fm, &fm);
      WinReleasePS(hps);
      HBITMAP check = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
      BITMAPINFOHEADER2 bh{};
      bh.cbFix = sizeof bh;
      GpiQueryBitmapInfoHeader(check, &bh);
      GpiDeleteBitmap(check);
      g_measured = std::max<LONG>(fm.lMaxBaselineExt, static_cast<LONG>(bh.cy));
      return MRFROMSHORT(g_measured);
    }
    case WM_DRAWITEM: {
      auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
      const ColumnSlot& slot = g_page->Columns[item->idItem + 3];
      // The left seventh of the item is for the check mark and the rest for the title: an item 140
      // wide gives a split at 20.
      const LONG split = (item->rclItem.xRight - item->rclItem.xLeft) / 7;
      const bool selected = item->fsState != 0;
      // The height is top minus bottom because y grows upward in these coordinates.
      g_drawn.push_back({item->idItem, item->rclItem.yTop - item->rclItem.yBottom, selected});
      RECTL text = item->rclItem;
      text.xLeft = split;
      // A length of -1 marks a zero-terminated text. DT_ERASERECT fills the background as well, so
      // the selection colours cover the whole title part.
      WinDrawText(item->hps, -1, kTitles[slot.ColumnId], &text, selected ? CLR_YELLOW : CLR_BLUE,
                  selected ? CLR_BLUE : CLR_WHITE, DT_VCENTER | DT_ERASERECT);
      RECTL box = item->rclItem;
      box.xRight = split;
      WinFillRect(item->hps, &box, CLR_WHITE);
      if (slot.Displayed) {
        HBITMAP check = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
        BITMAPINFOHEADER2 bh{};
        bh.cbFix = sizeof bh;
        GpiQueryBitmapInfoHeader(check, &bh);
        // Centres the mark in its box: a mark 10 wide in a box 20 wide starts 5 from the left
        // edge. The same sum is done for the height.
        POINTL at{box.xLeft + (box.xRight - box.xLeft - static_cast<LONG>(bh.cx)) / 2,
                  box.yBottom + (box.yTop - box.yBottom - static_cast<LONG>(bh.cy)) / 2};
        WinDrawBitmap(item->hps, check, nullptr, &at, 0, 0, DBM_IMAGEATTRS);
        GpiDeleteBitmap(check);
      }
      // Clearing both states tells the list box that the highlight has been drawn here. If they
      // were left set, it would add its own on top of the colours. TRUE reports the item as drawn.
      item->fsState = item->fsStateOld = FALSE;
      return MRFROMLONG(TRUE);
    }
    case WM_COMMAND: {
      // Read once for the column buttons below, with -1 when nothing is selected.
      const LONG sel = Selected(hwnd);
      switch (SHORT1FROMMP(mp1)) {
        case 1105:
          // Up needs an item above, so the first item and no selection both do nothing.
          if (sel > 0) SwapColumns(hwnd, sel, sel - 1);
          return nullptr;
        case 1107:
          // Down stops at item 5, whose neighbour is item 6, the last one, in position 9. The
          // lower bound keeps -1 out: it would reach position 2, which is fixed.
          if (sel >= 0 && sel < 6) SwapColumns(hwnd, sel, sel + 1);
          return nullptr;
        case 1106:
          if (sel < 0) return nullptr;
          // Flips the flag of the position in the caller's block. The change is there at once,
          // even if the dialog is cancelled later.
          g_page->Columns[sel + 3].Displayed = !g_page->Columns[sel + 3].Displayed;
          // Nothing in the list's own data has changed, so the selection is moved away and back to
          // get the item drawn again. For item 0 the first call passes -1, which is LIT_NONE and
          // clears the selection.
          WinSendDlgItemMsg(hwnd, 1104, LM_SELECTITEM, MPFROMSHORT(sel - 1), MPFROMLONG(TRUE));
          WinSendDlgItemMsg(hwnd, 1104, LM_SELECTITEM, MPFROMSHORT(sel), MPFROMLONG(TRUE));
          return nullptr;
        case DID_OK:
          // Only the two texts need fetching here. The column changes and a dropped application
          // are in the block already.
          WinQueryDlgItemText(hwnd, 1101, 4096, g_page->PageName);
          WinQueryDlgItemText(hwnd, 1110, 4096, g_page->PageInfo);
          WinDismissDlg(hwnd, 1);
          return nullptr;
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return nullptr;
      }
      break;
    }
    case DM_DRAGOVER: return DragOverArea(hwnd, g_pageArea, mp2);
    case DM_DROP: {
      const std::string path = DroppedFileName(static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
      if (path.empty()) return nullptr;
      // Stored before the icon is tried, so a program without a loadable icon still becomes the
      // application. The picture and AppIcon change only when one is found.
      Copy(g_page->Application, path);
      if (HPOINTER icon = WinLoadFileIcon(path.c_str(), FALSE)) {
        ProgramIconShown(hwnd, icon);
        g_page->AppIcon = icon;
      }
      return nullptr;
    }
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---- password dialog -------------------------------------------------------------

BYTE g_useEncryption = FALSE;
// This dialog gets no block, so its results are the flag above and this buffer. They are written
// on OK, and the other ways out leave them as they were.
char g_passphrase[4096] = "";

// Reads the field once, on OK, and derives the flag from the text. Leaving through the second
// button, Escape or the close box goes through command 2 and returns 0.
MRESULT EXPENTRY PasswordDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, 1202, EM_SETTEXTLIMIT, MPFROMSHORT(4095), nullptr);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 1) {
        WinQueryDlgItemText(hwnd, 1202, sizeof g_passphrase, g_passphrase);
        // A blank text means no encryption, although the dialog still returns 1. A single space
        // stays in g_passphrase with the flag off, so callers must go by the flag.
        g_useEncryption = Blank(g_passphrase) ? FALSE : TRUE;
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == 2) {
        WinDismissDlg(hwnd, 0);
        return nullptr;
      }
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---- fixture -----------------------------------------------------------------------

class ReviewDialogsTest : public PmControlsTest {
 protected:
  // The date format comes first because the records hold dates as text in this form. The templates
  // and pictures must be registered before a dialog is opened, as they are looked up by number.
  void SetUp() override {
    PmControlsTest::SetUp();
    tn::SetShortDateFormat("yyyy/mm/dd");
    PmAddDialogResource(0, RecordTemplate());
    PmAddDialogResource(0, PageTemplate());
    PmAddDialogResource(0, PasswordTemplate());
    PmAddBitmapResource(0, 1105, Picture(QColor(30, 80, 220), 0));
    PmAddBitmapResource(0, 1106, Picture(QColor(220, 30, 30), 1));
    PmAddBitmapResource(0, 1107, Picture(QColor(30, 80, 220), 2));
    // Pointer 240 is a record's own icon and 242 the one set just before a new icon. Their
    // different colours tell them apart in the screenshots.
    PmAddPointerResource(0, 240, Picture(QColor(120, 120, 120), 3));
    PmAddPointerResource(0, 242, Picture(QColor(40, 160, 40), 3));
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() / ("review_dialogs_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "icons");
    QImage key(32, 32, QImage::Format_ARGB32);
    key.fill(QColor(200, 160, 0));
    // A real icon file, so that loading it can succeed; notes.txt is the counterpart that must be
    // refused. A fatal failure here keeps the test body from running without its files.
    ASSERT_TRUE(key.save(QString::fromStdString((dir_ / "icons" / "key.ico").string()), "ICO"));
    std::ofstream(dir_ / "icons" / "notes.txt") << "not an icon";
    std::ofstream(dir_ / "tool.sh") << "#!/bin/sh\n";
    // The draw log is a global and would otherwise carry entries over from the test before.
    g_drawn.clear();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    PmControlsTest::TearDown();
  }
  std::string Path(const std::string& rel) { return (dir_ / rel).string(); }

  // The texts sit at the indexes the dialog uses, with slot 0 unused and slot 1, the icon path,
  // empty. HasExpiry is set, so "No Expiry" starts unchecked.
  RecordDialogBlock Record() {
    RecordDialogBlock b;
    b.IconHandle = WinLoadPointer(HWND_DESKTOP, 0, 240);
    const char* texts[10] = {"",           "",
                             "Mail",       "alice",
                             "s3cret!",    "https://mail.example.org/",
                             "SN-1",       "family account",
                             "2005/12/01", "2006/01/01"};
    for (int i = 1; i <= 9; ++i) Copy(b.text[i], texts[i]);
    b.HasExpiry = TRUE;
    return b;
  }
  // WinDlgBox returns only after the dialog is dismissed. A test therefore has to register its
  // actions with PmTestAnswerNextDialog before calling this. The block must outlive the call.
  ULONG RunRecord(RecordDialogBlock& b) {
    return WinDlgBox(HWND_DESKTOP, client_, RecordDlgProc, 0, 1300, &b);
  }

  PageDialogBlock Page() {
    PageDialogBlock b;
    Copy(b.PageName, "Mail");
    Copy(b.PageInfo, "Mail accounts of the family");
    b.AppIcon = WinLoadPointer(HWND_DESKTOP, 0, 242);
    // Each position starts with the column of the same number. Positions 6 and 7 start unchecked,
    // so the tests can see whether check marks move along with titles.
    for (ULONG p = 1; p <= 9; ++p) b.Columns[p] = ColumnSlot{p, static_cast<BYTE>(p != 6 && p != 7)};
    return b;
  }
  ULONG RunPage(PageDialogBlock& b) { return WinDlgBox(HWND_DESKTOP, client_, PageDlgProc, 0, 1100, &b); }

  std::filesystem::path dir_;
};

// ---- record dialog -------------------------------------------------------------------

TEST_F(ReviewDialogsTest, RecordDialogShowsTheBlockStepsTheDateAndReturnsWhatWasTyped) {
  RecordDialogBlock b = Record();
  std::map<ULONG, std::string> shown;
  LONG upper = 0, lower = 0;
  HWND focus = 0, first = 0;
  std::vector<LONG> date;
  // The lambda runs while RunRecord below is waiting. It collects values into the locals outside,
  // and most checks follow once the dialog has closed.
  PmTestAnswerNextDialog(1300, [&](HWND dlg) {
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("review_record_dialog.png")));
    focus = WinQueryFocus(HWND_DESKTOP);
    first = WinWindowFromID(dlg, 1302);
    for (ULONG id : {1302u, 1304u, 1306u, 1308u, 1310u, 1312u}) shown[id] = ItemText(dlg, id);
    WinSendDlgItemMsg(dlg, 1324, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    // Two steps of 30 days from 2006/01/01 pass 01/31 and arrive at 2006/03/02, crossing the whole
    // of a 28-day February.
    PmTestPressButton(WinWindowFromID(dlg, 1326));
    PmTestPressButton(WinWindowFromID(dlg, 1326));
    for (ULONG id : {1324u, 1323u, 1322u}) {
      LONG v = 0;
      // SPBQ_DONOTUPDATE leaves the spin button as it is, so looking at the value cannot change
      // what is tested.
      WinSendDlgItemMsg(dlg, id, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
      date.push_back(v);
    }
    // Just the user name is changed, so the password checked below shows that an untouched field
    // returns unchanged.
    PmTestSetText(WinWindowFromID(dlg, 1304), "bob");
    PmTestPressButton(WinWindowFromID(dlg, 1321));  // "No Expiry"
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(RunRecord(b), 1u);
  EXPECT_EQ(focus, first);
  EXPECT_EQ(shown[1302], "Mail");
  EXPECT_EQ(shown[1304], "alice");
  EXPECT_EQ(shown[1306], "s3cret!");
  EXPECT_EQ(shown[1308], "SN-1");
  EXPECT_EQ(shown[1310], "https://mail.example.org/");
  EXPECT_EQ(shown[1312], "family account");
  EXPECT_EQ(upper, 2032);
  EXPECT_EQ(lower, 2000);
  EXPECT_EQ(date, (std::vector<LONG>{2006, 3, 2}));
  EXPECT_STREQ(b.text[3], "bob");
  EXPECT_STREQ(b.text[4], "s3cret!");
  EXPECT_STREQ(b.text[9], "2006/03/02");
  EXPECT_STREQ(b.text[8], tn::DateToStr(tn::Date()).c_str());
  EXPECT_FALSE(b.HasExpiry);
}

TEST_F(ReviewDialogsTest, RecordDialogTakesTypedDatesAndEndsAsThePersonChose) {
  const std::string today = tn::DateToStr(tn::Date());
  // Each case opens a fresh dialog, acts on it and states the return value and the expiry date the
  // block must hold afterwards.
  struct Case {
    const char* what;
    const char* expiry;  // the block's
    std::function<void(HWND)> act;
    ULONG result;
    const char* returned;  // the block's expiry afterwards; null: today
  };
  const Case cases[] = {
      {"typed day, month and year", "2006/01/01",
       [](HWND dlg) {
         PmTestSetText(WinWindowFromID(dlg, 1322), "15");
         PmTestSetText(WinWindowFromID(dlg, 1323), "7");
         PmTestSetText(WinWindowFromID(dlg, 1324), "2010");
         PmTestPressButton(WinWindowFromID(dlg, DID_OK));
       },
       1, "2010/07/15"},
      {"a day typed, then Enter in its spin button", "2006/01/01",
       [](HWND dlg) {
         PmTestSetText(WinWindowFromID(dlg, 1322), "20");
         PmTestPressKey(Qt::Key_Return, 0, WinWindowFromID(dlg, 1322));
       },
       1, "2006/01/20"},
      {"-30 days from a blank date starts at today", " ",
       [](HWND dlg) {
         // Thirty days back and thirty forward end at the starting date, so the result is today
         // only if the blank date was read as today.
         PmTestPressButton(WinWindowFromID(dlg, 1327));
         PmTestPressButton(WinWindowFromID(dlg, 1326));
         PmTestPressKey(Qt::Key_Return, 0, WinWindowFromID(dlg, 1302));  // Enter: the default button
       },
       1, nullptr},
      {"Today then OK", "----",
       [](HWND dlg) {
         // The step is there to be undone: "Today" must set the date afresh and not count from the
         // stepped one.
         PmTestPressButton(WinWindowFromID(dlg, 1326));
         PmTestPressButton(WinWindowFromID(dlg, 1325));
         PmTestPressButton(WinWindowFromID(dlg, DID_OK));
       },
       1, nullptr},
      {"Cancel", "2006/01/01",
       [](HWND dlg) {
         PmTestSetText(WinWindowFromID(dlg, 1302), "changed");
         PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
       },
       0, "2006/01/01"},
      {"Escape", "2006/01/01", [](HWND) { PmTestPressKey(Qt::Key_Escape); }, 0, "2006/01/01"},
      {"closed", "2006/01/01", [](HWND dlg) { PmTestWidgetOf(dlg)->close(); }, 0, "2006/01/01"},
  };
  for (const Case& c : cases) {
    RecordDialogBlock b = Record();
    Copy(b.text[9], c.expiry);
    PmTestAnswerNextDialog(1300, c.act);
    EXPECT_EQ(RunRecord(b), c.result) << c.what;
    EXPECT_EQ(std::string(b.text[9]), c.returned ? c.returned : today) << c.what;
    EXPECT_STREQ(b.text[2], "Mail") << c.what;
    // Shows that the last update changes on OK and keeps its old text when the dialog is
    // cancelled, escaped or closed.
    EXPECT_STREQ(b.text[8], c.result ? today.c_str() : "2005/12/01") << c.what;
    // A modal dialog disables the window it belongs to, so the frame has to be usable again after
    // each way of closing.
    EXPECT_TRUE(WinIsWindowEnabled(frame_)) << c.what;
  }
}

TEST_F(ReviewDialogsTest, EntryFieldsTakeTheirFourThousandNinetyFiveCharactersWholeAndNoMore) {
  RecordDialogBlock b = Record();
  const std::string full(4095, 'm');
  // 4095 characters plus the terminating zero fill the slot of 4096 bytes exactly.
  Copy(b.text[7], full);
  std::string afterTyping;
  PmTestAnswerNextDialog(1300, [&](HWND dlg) {
    HWND memo = WinWindowFromID(dlg, 1312);
    PmTestClick(memo, 4, 4);
    // The cursor goes to the end first, so that the extra character would be appended if the field
    // took it.
    PmTestPressKey(Qt::Key_End, 0, memo);
    PmTestTypeText("x", memo);
    // Reads with room for 8191 characters. With the usual buffer a field that had grown to 4096
    // would look unchanged.
    afterTyping = ItemText(dlg, 1312, 8192);
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(RunRecord(b), 1u);
  EXPECT_EQ(afterTyping, full);
  EXPECT_EQ(std::string(b.text[7]), full);
}

TEST_F(ReviewDialogsTest, AnIconFileDroppedOnTheRecordDialogBecomesItsIconPath) {
  const std::string key = Path("icons/key.ico");
  struct Case {
    const char* what;
    ULONG on;  // the window the files land on
    // True drops at (2, 2) in the window and false in its middle. The middle of the group box
    // would hit the icon, so the corner is used to reach the dialog's own handler.
    bool corner;
    std::vector<std::string> files;
    bool accepted;
    std::string iconPath;  // afterwards
    bool iconChanges;
  };
  const Case cases[] = {
      {"on the icon box", 1314, false, {key}, true, key, true},
      {"inside the group box, beside the icon", 1315, true, {key}, true, key, true},
      {"two files: the first counts", 1314, false, {key, Path("tool.sh")}, true, key, true},
      {"a file that is no icon",
       1314,
       false,
       {Path("icons/notes.txt")},
       true,
       Path("icons/notes.txt"),
       false},
      {"on a field outside the group box", 1304, false, {key}, false, "", false},
  };
  for (const Case& c : cases) {
    RecordDialogBlock b = Record();
    PmTestDropResult r;
    HPOINTER before = 0, after = 0;
    std::vector<HPOINTER> set;
    // Clears what earlier cases recorded, so the count at the end belongs to this drop alone.
    PmTestForgetConversations();
    PmTestAnswerNextDialog(1300, [&](HWND dlg) {
      HWND box = WinWindowFromID(dlg, 1314), on = WinWindowFromID(dlg, c.on);
      before = static_cast<HPOINTER>(
          reinterpret_cast<uintptr_t>(WinSendMsg(box, SM_QUERYHANDLE, nullptr, nullptr)));
      SWP s;
      WinQueryWindowPos(on, &s);
      // Starts after WM_INITDLG, so the handle set when the dialog opened is not among those
      // counted.
      PmTestSpy spy({box});
      r = PmTestDropFiles(on, c.corner ? 2 : s.cx / 2, c.corner ? 2 : s.cy / 2, c.files);
      for (const PmTestMsg& m : spy.Take({SM_SETHANDLE}))
        set.push_back(static_cast<HPOINTER>(reinterpret_cast<uintptr_t>(m.mp1)));
      after = static_cast<HPOINTER>(
          reinterpret_cast<uintptr_t>(WinSendMsg(box, SM_QUERYHANDLE, nullptr, nullptr)));
      if (c.iconChanges && c.on == 1314 && c.files.size() == 1) {
        EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("review_record_dialog_dropped.png")));
      }
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    EXPECT_EQ(RunRecord(b), 1u) << c.what;
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    EXPECT_EQ(std::string(b.text[1]), c.iconPath) << c.what;
    EXPECT_EQ(after != before, c.iconChanges) << c.what;
    if (c.iconChanges) {
      ASSERT_EQ(set.size(), 2u) << c.what;
      EXPECT_EQ(set[1], after) << c.what;
    } else {
      EXPECT_TRUE(set.empty()) << c.what;
    }
    // One answer is expected for an accepted drop, also with two files, because only the first
    // item is handled. A refused drop starts no conversation to end.
    EXPECT_EQ(PmTestEndedConversations().size(), c.accepted ? 1u : 0u) << c.what;
  }
  // The path in capitals, as the platform's icon test leaves it, names no file here.
  std::string upper = key;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; });
  EXPECT_EQ(WinLoadFileIcon(upper.c_str(), FALSE), 0u);
}

TEST_F(ReviewDialogsTest, AFolderNameGetsOneSlashBeforeTheFileName) {
  // The root folder already ends with one.
  RecordDialogBlock b = Record();
  // The file need not exist: the path is stored before the icon is tried, and the stored path is
  // what is checked.
  PmTestAnswerNextDialog(1300, [&](HWND dlg) {
    HWND box = WinWindowFromID(dlg, 1314);
    PmTestDropFiles(box, 10, 10, {"/key.ico"});
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(RunRecord(b), 1u);
  EXPECT_STREQ(b.text[1], "/key.ico");
}

// ---- page dialog ---------------------------------------------------------------------

std::vector<std::string> ListTexts(HWND dlg) {
  std::vector<std::string> out;
  // The count takes 16 bits of the result, which is ample for the seven items of this list.
  const LONG n = SHORT1FROMMR(WinSendDlgItemMsg(dlg, 1104, LM_QUERYITEMCOUNT, nullptr, nullptr));
  for (LONG i = 0; i < n; ++i) {
    char buf[64] = "";
    // The first parameter packs the item index with the buffer size, so the text is limited to
    // what buf can hold.
    WinSendDlgItemMsg(dlg, 1104, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
    out.emplace_back(buf);
  }
  return out;
}

TEST_F(ReviewDialogsTest, PageDialogMovesColumnsAndSwitchesTheirDisplay) {
  PageDialogBlock b = Page();
  std::vector<std::string> moved;
  std::vector<ColumnSlot> afterMoves;
  // -9 is neither an item nor LIT_NONE, so a step that never ran shows up as a failure.
  LONG selAfterDown = -9, selAfterUpOnFirst = -9, selAfterDownOnLast = -9;
  PmTestAnswerNextDialog(1100, [&](HWND dlg) {
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("review_page_dialog.png")));
    // The selected item in yellow on blue, the others in blue on white.
    const QImage list = PmTestWidgetOf(WinWindowFromID(dlg, 1104))->grab().toImage();
    int yellow = 0, blueOnWhite = 0;
    for (int y = 0; y < list.height(); ++y) {
      // Starts behind the check mark column, a seventh of the width, so that its pixels are not
      // counted as title text.
      for (int x = list.width() / 7; x < list.width(); ++x) {
        const QColor c = list.pixelColor(x, y);
        if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
        // The first item is selected and has a blue background. Rows down to just below it are
        // left out, so the blue counted here comes from titles on white.
        if (c.red() < 60 && c.green() < 60 && c.blue() > 200 && y > g_measured + 4) ++blueOnWhite;
      }
    }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(blueOnWhite, 100);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 1101));
    EXPECT_EQ(Selected(dlg), 0);
    PmTestPressButton(WinWindowFromID(dlg, 1105));  // up on the first: nothing
    selAfterUpOnFirst = Selected(dlg);
    PmTestPressButton(WinWindowFromID(dlg, 1107));  // "User" down once
    selAfterDown = Selected(dlg);
    moved = ListTexts(dlg);
    // Copies positions 1 to 9 while the dialog is still open, which works because moves are
    // written to the block directly. Entry 2 of the copy is therefore position 3.
    afterMoves.assign(b.Columns + 1, b.Columns + 10);
    PmTestPickListItem(WinWindowFromID(dlg, 1104), 6);
    PmTestPressButton(WinWindowFromID(dlg, 1107));  // down on the last: nothing
    selAfterDownOnLast = Selected(dlg);
    // Item 3 is "Serial Number" at position 6. Moving it up puts it at position 5 and URL at 6,
    // which gives the order checked at the end.
    PmTestPickListItem(WinWindowFromID(dlg, 1104), 3);
    PmTestPressButton(WinWindowFromID(dlg, 1105));  // "Serial Number" up to third
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("review_page_dialog_moved.png")));
    // An emptied name must come back empty, while the page info, which nobody touched, must return
    // as it was.
    PmTestSetText(WinWindowFromID(dlg, 1101), "");
    PmTestPressButton(WinWindowFromID(dlg, DID_OK));
  });
  EXPECT_EQ(RunPage(b), 1u);
  EXPECT_EQ(selAfterUpOnFirst, 0);
  EXPECT_EQ(selAfterDown, 1);
  EXPECT_EQ(selAfterDownOnLast, 6);
  EXPECT_EQ(moved, (std::vector<std::string>{"Password", "User", "URL", "Serial Number", "Memo",
                                             "Last Update", "Expiry Date"}));
  EXPECT_EQ(afterMoves[2].ColumnId, 4u);
  EXPECT_EQ(afterMoves[3].ColumnId, 3u);
  // The check marks stay with their positions while the titles move.
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(b.Columns[p].Displayed, p != 6 && p != 7) << p;
  const ULONG order[10] = {0, 1, 2, 4, 3, 6, 5, 7, 8, 9};
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(b.Columns[p].ColumnId, order[p]) << p;
  EXPECT_STREQ(b.PageName, "");
  EXPECT_STREQ(b.PageInfo, "Mail accounts of the family");
  // Items are measured by the dialog and drawn by it, the selected one told as such.
  ASSERT_FALSE(g_drawn.empty());
  EXPECT_GT(g_measured, 0);
  for (const Drawn& d : g_drawn) EXPECT_EQ(d.height, g_measured) << d.item;
}

TEST_F(ReviewDialogsTest, TheDisplayButtonRedrawsTheSelectedItemWithOrWithoutItsCheckMark) {
  // Item 0 is the special case, since its redraw goes through LIT_NONE. Item 2 has a real
  // neighbour above it.
  for (LONG sel : {0L, 2L}) {
    PageDialogBlock b = Page();
    std::vector<Drawn> redrawn;
    PmTestAnswerNextDialog(1100, [&](HWND dlg) {
      PmTestPickListItem(WinWindowFromID(dlg, 1104), sel);
      // Emptied after the pick, so the entries copied below come from the display button and not
      // from selecting the item.
      g_drawn.clear();
      PmTestPressButton(WinWindowFromID(dlg, 1106));
      redrawn = g_drawn;
      EXPECT_EQ(Selected(dlg), sel);
      if (sel == 0) {
        EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("review_page_dialog_unchecked.png")));
      }
      PmTestPressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(RunPage(b), 0u) << sel;
    EXPECT_FALSE(b.Columns[sel + 3].Displayed) << sel;  // changed in the block; the caller drops it
    const bool again = std::any_of(redrawn.begin(), redrawn.end(),
                                   [&](const Drawn& d) { return d.item == sel && d.selected; });
    EXPECT_TRUE(again) << "item " << sel << " is not redrawn after its display switch";
  }
}

// The page dialog moves and switches the selected column and counts on there always
// being one: with none, "down" would move Description out of its fixed place.
TEST_F(ReviewDialogsTest, APersonCannotLeaveTheColumnListWithoutASelection) {
  PageDialogBlock b = Page();
  std::vector<LONG> selections;
  PmTestAnswerNextDialog(1100, [&](HWND dlg) {
    HWND list = WinWindowFromID(dlg, 1104);
    auto* view = qobject_cast<QListWidget*>(PmTestWidgetOf(list));
    ASSERT_NE(view, nullptr);
    PmTestPickListItem(list, 2);
    // Three ways a person might clear a selection are tried in turn: Ctrl+Space, Ctrl+click on the
    // selected item and a click near the lower edge of the list. Item 2 must stay selected through
    // them.
    PmTestPressKey(Qt::Key_Space, Qt::ControlModifier, list);
    selections.push_back(Selected(dlg));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualItemRect(view->item(2)).center());
    PmTestPumpUntilIdle();
    selections.push_back(Selected(dlg));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, view->viewport()->height() - 3));
    PmTestPumpUntilIdle();
    selections.push_back(Selected(dlg));
    // The program itself may still clear it.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(FALSE));
    selections.push_back(Selected(dlg));
    PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
  });
  EXPECT_EQ(RunPage(b), 0u);
  EXPECT_EQ(selections, (std::vector<LONG>{2, 2, 2, LIT_NONE}));
}

TEST_F(ReviewDialogsTest, AProgramDroppedOnThePageDialogBecomesItsApplication) {
  const std::string tool = Path("tool.sh");
  // Two folder names of 150 characters each are valid on their own, but together they exceed the
  // 260-byte buffers, so DroppedFileName has to return nothing.
  const std::string deep = Path(std::string(150, 'd') + "/" + std::string(150, 'e') + "/tool.sh");
  struct Case {
    const char* what;
    ULONG on;
    bool corner;
    std::string file;
    bool accepted;
    std::string application;
  };
  // The missing file appears twice because the two targets differ: on the group box its path is
  // stored, on the program box the old application stays.
  const Case cases[] = {
      {"on the program box", 1103, false, tool, true, tool},
      {"inside the group box", 1102, true, tool, true, tool},
      {"a file that does not exist, on the group box", 1102, true, Path("gone.exe"), true, Path("gone.exe")},
      {"a file that does not exist, on the box", 1103, false, Path("gone.exe"), true, "/bin/prog"},
      {"outside the group box", 1110, false, tool, false, "/bin/prog"},
      {"from a folder too long for the buffers", 1102, true, deep, true, "/bin/prog"},
  };
  for (const Case& c : cases) {
    PageDialogBlock b = Page();
    // A known starting value, so that an unchanged application can be recognised.
    Copy(b.Application, "/bin/prog");
    PmTestDropResult r;
    PmTestForgetConversations();
    PmTestAnswerNextDialog(1100, [&](HWND dlg) {
      HWND on = WinWindowFromID(dlg, c.on);
      SWP s;
      WinQueryWindowPos(on, &s);
      r = PmTestDropFiles(on, c.corner ? 2 : s.cx / 2, c.corner ? 2 : s.cy / 2, {c.file});
      PmTestPressButton(WinWindowFromID(dlg, DID_OK));
    });
    EXPECT_EQ(RunPage(b), 1u) << c.what;
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    EXPECT_EQ(std::string(b.Application), c.application) << c.what;
    if (c.accepted) {
      ASSERT_EQ(PmTestEndedConversations().size(), 1u) << c.what;
      // The source is told about success when a whole path was obtained. On the box that holds for
      // the missing file too, although the application stays; only the folder that is too long
      // counts as failed.
      const bool taken = c.application != "/bin/prog" || c.on == 1103;
      EXPECT_EQ(PmTestEndedConversations()[0].second,
                static_cast<ULONG>(taken ? DMFL_TARGETSUCCESSFUL : DMFL_TARGETFAIL))
          << c.what;
    }
  }
}

// ---- password dialog -----------------------------------------------------------------

TEST_F(ReviewDialogsTest, PasswordDialogSetsTheFlagOnlyForANonBlankPassphrase) {
  // The flag and the passphrase are checked separately, since a single space is kept as text and
  // still leaves encryption off.
  struct Case {
    const char* what;
    std::string typed;
    int button;  // 1, 2, 0 for closing the window, 'U' or 'D' for the mnemonic, 'E' for Enter
    ULONG result;
    bool encrypted;
    std::string passphrase;
  };
  const Case cases[] = {
      {"a passphrase", "correct horse", 1, 1, true, "correct horse"},
      {"empty", "", 1, 1, false, ""},
      {"one space", " ", 1, 1, false, " "},
      {"typed, then Don't encrypt", "correct horse", 2, 0, false, ""},
      {"typed, then closed", "correct horse", 0, 0, false, ""},
      {"typed, then Alt+U", "correct horse", 'U', 1, true, "correct horse"},
      {"typed, then Alt+D", "correct horse", 'D', 0, false, ""},
      {"typed, then Enter", "correct horse", 'E', 1, true, "correct horse"},
  };
  for (const Case& c : cases) {
    // Both results are globals and keep their values between runs. Without this reset a cancelled
    // case would show the passphrase of the one before.
    g_useEncryption = FALSE;
    g_passphrase[0] = '\0';
    bool hidden = false;
    PmTestAnswerNextDialog(1200, [&](HWND dlg) {
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 1202)) << c.what;
      if (!c.typed.empty()) PmTestTypeText(c.typed);
      const std::string shot = PmTestScreenshotPath("review_password_dialog.png");
      if (c.typed == "correct horse" && c.button == 1) {
        EXPECT_TRUE(PmTestGrabPng(dlg, shot));
        // Typed characters do not show: the field looks the same as one holding other text.
        const QImage with = PmTestWidgetOf(WinWindowFromID(dlg, 1202))->grab().toImage();
        // This text has 13 characters, just like "correct horse". Masked fields of equal length
        // must look identical, whereas readable text would differ.
        PmTestSetText(WinWindowFromID(dlg, 1202), "abcdefghijklm");
        const QImage other = PmTestWidgetOf(WinWindowFromID(dlg, 1202))->grab().toImage();
        hidden = with == other;
        // Puts the passphrase back, because this case goes on to press OK and expects it to be
        // returned.
        PmTestSetText(WinWindowFromID(dlg, 1202), c.typed);
      }
      if (c.button == 'E')
        PmTestPressKey(Qt::Key_Return, 0, WinWindowFromID(dlg, 1202));
      else if (c.button == 'U' || c.button == 'D')
        PmTestPressKey(c.button == 'U' ? Qt::Key_U : Qt::Key_D, Qt::AltModifier);
      else if (c.button)
        PmTestPressButton(WinWindowFromID(dlg, static_cast<ULONG>(c.button)));
      else
        PmTestWidgetOf(dlg)->close();
    });
    // No block is passed, since this procedure never reads mp2 and reports through the globals.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame_, PasswordDlgProc, 0, 1200, nullptr), c.result) << c.what;
    EXPECT_EQ(g_useEncryption != 0, c.encrypted) << c.what;
    EXPECT_EQ(std::string(g_passphrase), c.passphrase) << c.what;
    if (c.typed == "correct horse" && c.button == 1) {
      EXPECT_TRUE(hidden);
    }
  }
}

TEST_F(ReviewDialogsTest, APassphraseOfFourThousandNinetyFiveCharactersIsTakenWhole) {
  const std::string full(4095, 'p');
  // 4096 characters, one more than the field holds.
  PmTestSetClipboardText(full + "q");
  std::string afterLongPaste;
  PmTestAnswerNextDialog(1200, [&](HWND dlg) {
    HWND field = WinWindowFromID(dlg, 1202);
    PmTestPressKey(Qt::Key_V, Qt::ControlModifier, field);  // one past the limit: refused
    // The paste is refused as a whole and not shortened to fit, so the field is still empty here.
    // A quietly cut passphrase would differ from the one the person meant.
    afterLongPaste = ItemText(dlg, 1202, 8192);
    PmTestSetClipboardText(full);
    PmTestPressKey(Qt::Key_V, Qt::ControlModifier, field);
    // The field is full after the second paste, so this character must not get in or push another
    // one out.
    PmTestTypeText("z", field);
    PmTestPressButton(WinWindowFromID(dlg, 1));
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame_, PasswordDlgProc, 0, 1200, nullptr), 1u);
  EXPECT_EQ(afterLongPaste, "");
  EXPECT_EQ(std::string(g_passphrase), full);
  EXPECT_TRUE(g_useEncryption);
  // The clipboard outlasts the test, so the long text is removed from it.
  PmTestSetClipboardText("");
}

}  // namespace
