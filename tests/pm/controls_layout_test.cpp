// A dense template in the manner of the program's own dialogs (fields 9 dialog units
// high, labels 50 wide): converted at the default font, nothing is cut or overlaps.
#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include "controls_fixture.h"

namespace {

// Opens two dialogs built from templates in code and measures their labels while they are on
// screen. A Layout names the screenshot, the function that makes the template and the procedure
// that fills the dialog. The test registers the template, queues a callback for the dialog's id
// and then calls WinDlgBox, which returns once the dialog has ended; the callback does the
// measuring and presses Escape. The order of the items in a template matters, because the window
// after a label is taken for its field.
const ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
const ULONG kField = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
const ULONG kSpin = WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT;
const ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// Positions count from the bottom left corner, so the OK row at y 6 is the lowest. The Description
// label ends at 10 + 50 = 60 units, 4 short of its field at 64; Day ends at 16 + 20 = 36, exactly
// where its spin button starts.
DLGTEMPLATE Dense() {
  DLGTEMPLATE t;
  t.id = 1700;
  t.title = "Record Configuration";
  t.x = 16, t.y = 10, t.cx = 246, t.cy = 250;
  t.items = {
      {WC_STATIC, "To change icon, drop icon file on box.", 0, WS_VISIBLE | SS_TEXT | DT_WORDBREAK, 10, 200,
       159, 26},
      {WC_STATIC, "Icon", 1315, WS_VISIBLE | SS_GROUPBOX, 178, 195, 60, 48},
      {WC_STATIC, "\xC2\xA0\xC2\xA0", 1314, WS_VISIBLE | SS_ICON, 200, 210, 55, 40},
      {WC_STATIC, "Description", 0, kText, 10, 180, 50, 9},
      {WC_ENTRYFIELD, "", 1302, kField, 64, 180, 172, 9},
      {WC_STATIC, "User", 0, kText, 10, 160, 50, 9},
      {WC_ENTRYFIELD, "", 1304, kField, 64, 160, 172, 9},
      {WC_STATIC, "Password", 0, kText, 10, 140, 50, 9},
      {WC_ENTRYFIELD, "", 1306, kField, 64, 140, 172, 9},
      {WC_STATIC, "Serial Number", 0, kText, 10, 120, 50, 9},
      {WC_ENTRYFIELD, "", 1308, kField, 64, 120, 172, 9},
      {WC_STATIC, "URL", 0, kText, 10, 100, 50, 9},
      {WC_ENTRYFIELD, "", 1310, kField, 64, 100, 172, 9},
      {WC_STATIC, "Memo", 0, kText, 10, 80, 50, 9},
      {WC_ENTRYFIELD, "", 1312, kField, 64, 80, 172, 9},
      {WC_STATIC, "Expires on:", 1320, WS_VISIBLE | SS_GROUPBOX, 10, 25, 227, 50},
      {WC_STATIC, "Day", 0, kText, 16, 50, 20, 9},
      {WC_SPINBUTTON, "", 1322, kSpin, 36, 50, 34, 9},
      {WC_STATIC, "Month", 0, kText, 74, 50, 26, 9},
      {WC_SPINBUTTON, "", 1323, kSpin, 102, 50, 36, 9},
      {WC_STATIC, "Year", 0, kText, 145, 50, 22, 9},
      {WC_SPINBUTTON, "", 1324, kSpin, 170, 50, 50, 9},
      {WC_BUTTON, "No Expiry", 1321, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 16, 31, 68, 11},
      {WC_BUTTON, "Today", 1325, kPush, 90, 30, 44, 12},
      {WC_BUTTON, "+30 days", 1326, kPush, 138, 30, 44, 12},
      {WC_BUTTON, "-30 days", 1327, kPush, 186, 30, 44, 12},
      {WC_BUTTON, "OK", DID_OK, kPush | BS_DEFAULT, 11, 6, 40, 14},
      {WC_BUTTON, "Cancel", DID_CANCEL, kPush, 69, 6, 40, 14},
  };
  return t;
}

// In the manner of the program's page dialog: an owner-drawn list and bitmap buttons.
DLGTEMPLATE Columns() {
  DLGTEMPLATE t;
  t.id = 1800;
  t.title = "Page Configuration";
  t.x = 8, t.y = 8, t.cx = 181, t.cy = 200;
  const ULONG bitmap = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP;
  t.items = {
      {WC_STATIC, "~Page Name", 0, kText | DT_MNEMONIC, 4, 182, 60, 10},
      {WC_ENTRYFIELD, "", 1101, kField, 78, 182, 94, 10},
      {WC_STATIC, "Application", 0, kText, 5, 164, 60, 9},
      {WC_STATIC, "Drop .exe file here", 1102, WS_VISIBLE | SS_GROUPBOX, 80, 140, 92, 35},
      {WC_STATIC, "\xC2\xA0\xC2\xA0", 1103, WS_VISIBLE | SS_ICON, 114, 146, 46, 32},
      {WC_STATIC, "Page Info", 0, kText, 4, 125, 60, 10},
      {WC_ENTRYFIELD, "", 1110, kField, 78, 125, 94, 10},
      {WC_LISTBOX, "", 1104, WS_VISIBLE | WS_TABSTOP | LS_OWNERDRAW, 37, 42, 123, 65},
      {WC_BUTTON, "#1105", 1105, bitmap, 48, 23, 16, 16},
      {WC_BUTTON, "#1105", 1106, bitmap, 88, 23, 16, 16},
      {WC_BUTTON, "#1105", 1107, bitmap, 128, 23, 16, 16},
      {WC_STATIC, "Column Order", 1108, WS_VISIBLE | SS_GROUPBOX, 24, 20, 148, 98},
      {WC_BUTTON, "~OK", DID_OK, kPush | BS_DEFAULT, 44, 3, 40, 14},
      {WC_BUTTON, "~Cancel", DID_CANCEL, kPush, 100, 3, 40, 14},
  };
  return t;
}

MRESULT EXPENTRY ColumnsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Static, as WM_DRAWITEM reads the texts again whenever a row is painted. Rows are appended in
  // array order, so an item's index in the list is also its index here: row 2 is URL.
  static const char* titles[] = {"User", "Password",    "URL",        "Serial Number",
                                 "Memo", "Last Update", "Expiry Date"};
  switch (msg) {
    case WM_INITDLG:
      for (const char* t : titles)
        WinSendDlgItemMsg(hwnd, 1104, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
      WinSendDlgItemMsg(hwnd, 1104, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
      WinSendDlgItemMsg(hwnd, 1103, SM_SETHANDLE,
                        MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_PROGRAM, FALSE)), nullptr);
      WinSetDlgItemText(hwnd, 1101, "Mail");
      WinSetDlgItemText(hwnd, 1110, "Mail accounts of the family");
      return MRFROMLONG(FALSE);
    // The row height goes into the low half of the answer: the font's tallest line plus 2, so 14
    // gives rows of 16. The presentation space is borrowed and must be released before returning.
    case WM_MEASUREITEM: {
      FONTMETRICS fm;
      HPS hps = WinGetPS(hwnd);
      GpiQueryFontMetrics(hps, sizeof fm, &fm);
      WinReleasePS(hps);
      return MRFROM2SHORT(fm.lMaxBaselineExt + 2, 0);
    }
    case WM_DRAWITEM: {
      auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
      RECTL text = item->rclItem;
      // The left seventh of the row stays free as a check column: in a row 210 wide the text
      // starts 30 from the left. DT_ERASERECT clears just the text's rectangle, so those 30 are
      // filled separately below.
      text.xLeft += (item->rclItem.xRight - item->rclItem.xLeft) / 7;
      const bool on = item->fsState != 0;
      WinDrawText(item->hps, -1, titles[item->idItem], &text, on ? CLR_YELLOW : CLR_BLUE,
                  on ? CLR_BLUE : CLR_WHITE, DT_VCENTER | DT_ERASERECT);
      RECTL check = item->rclItem;
      check.xRight = text.xLeft;
      WinFillRect(item->hps, &check, CLR_WHITE);
      // Clearing both states tells the list box that the selection is already drawn; otherwise it
      // could add its own highlighting on top of these colours.
      item->fsState = item->fsStateOld = FALSE;
      return MRFROMLONG(TRUE);
    }
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY DenseProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    for (ULONG id : {1322u, 1323u, 1324u}) {
      // The upper limit is passed first, then the lower: 2000 to 2032 for 1324, 1 to 31 for the
      // other two. The limits go in before the value, so that the value is within range when it is
      // set.
      WinSendDlgItemMsg(hwnd, id, SPBM_SETLIMITS, MPFROMLONG(id == 1324 ? 2032 : 31),
                        MPFROMLONG(id == 1324 ? 2000 : 1));
      WinSendDlgItemMsg(hwnd, id, SPBM_SETCURRENTVALUE, MPFROMLONG(id == 1324 ? 2026 : 12), nullptr);
    }
    WinSendDlgItemMsg(hwnd, 1314, SM_SETHANDLE,
                      MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE)), nullptr);
    WinSetDlgItemText(hwnd, 1302, "Mail account");
    WinSetDlgItemText(hwnd, 1310, "https://mail.example.org/");
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

struct Layout {
  const char* shot;
  DLGTEMPLATE (*make)();
  PFNWP proc;
};

class PmLayoutTest : public PmControlsTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(PmLayoutTest, DenseTemplateKeepsEveryTextWholeAndLabelsLevelWithFields) {
  QImage arrow(32, 32, QImage::Format_ARGB32);
  arrow.fill(QColor(30, 80, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  arrow.save(&buffer, "PNG");
  PmImageDef def;
  def.data.assign(png.begin(), png.end());
  PmAddBitmapResource(0, 1105, def);
  const DLGTEMPLATE t = GetParam().make();
  PmAddDialogResource(0, t);
  // Queued before WinDlgBox because that call blocks until the dialog ends. The template's id ties
  // the callback to this dialog.
  PmTestAnswerNextDialog(t.id, [](HWND dlg) {
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath(GetParam().shot)));
    // Labels read whole and sit level with the field to their right.
    for (HWND c = WinQueryWindow(dlg, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) {
      auto* label = qobject_cast<QLabel*>(PmTestWidgetOf(c));
      // Only a label showing one line of text can be measured this way: wrapped text laid out as
      // one line may well be wider than its label.
      if (!label || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) continue;
      const QFontMetrics fm(label->font());
      EXPECT_LE(fm.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
      EXPECT_GE(label->height(), fm.height()) << label->text().toStdString();
      SWP l;
      WinQueryWindowPos(c, &l);
      HWND field = WinQueryWindow(c, QW_NEXT);
      SWP f;
      if (!field || !WinQueryWindowPos(field, &f)) continue;
      // The two count as a pair when the second starts further right and their middles differ by
      // at most 2 pixels: 100 + 18 / 2 = 109 against 100 + 20 / 2 = 110 is level. Other
      // neighbours, such as the group box after Application, are passed over. A label may reach 2
      // pixels into its field.
      if (f.x > l.x && std::abs((f.y + f.cy / 2) - (l.y + l.cy / 2)) <= 2) {
        EXPECT_LE(l.x + l.cx, f.x + 2) << "label runs into its field: " << label->text().toStdString();
      }
    }
    // Ends the modal dialog, without which WinDlgBox would not return. The checks above are
    // EXPECTs, so a failed one does not keep the callback from getting here.
    PmTestPressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, GetParam().proc, 0, t.id, nullptr),
            static_cast<ULONG>(DID_CANCEL));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PmLayoutTest,
                         ::testing::Values(Layout{"controls_dense_dialog.png", Dense, DenseProc},
                                           Layout{"controls_columns_dialog.png", Columns, ColumnsProc}));

}  // namespace
