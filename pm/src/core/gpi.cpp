// Presentation spaces over QPainter, in PM coordinates (y upward from the bottom edge).
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <cstring>
#include <map>
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"
#include "state.h"

namespace pm::internal {
namespace {

// Draws through QPainter for callers that think in PM coordinates. Each handle stands for an entry
// in g_spaces that holds colour, font, current position and, during a paint, a borrowed painter.
// PaintWindow records the window, painter and update area in g_active and sends WM_PAINT;
// WinBeginPaint and WinGetPS on that same window take the painter from there. The drawing calls
// look up the handle, turn y over using the height stored in the space, and report failure for an
// unknown handle.
struct PresSpace {
  HWND hwnd = 0;
  QPainter* painter = nullptr;  // null outside a paint: drawing is dropped, measuring works
  // Taken when the space is made and the basis of each y conversion; a window resized while the
  // space is held does not change it.
  LONG height = 0;
  LONG color = CLR_DEFAULT;
  LONG backColor = CLR_DEFAULT;
  // Colours are 0xRRGGBB values when true, CLR_ and SYSCLR_ indexes when false.
  bool rgb = false;
  POINTL pos{0, 0};
  QFont font;
  bool painting = false;  // made by WinBeginPaint
  bool external = false;  // made by CreatePaintPS; the painter belongs to the caller
};

// A map keeps its entries in place, so a pointer from Ps stays good while other spaces are added,
// until its own entry is erased.
std::map<HPS, PresSpace> g_spaces;
HPS g_nextPs = 0x30000;

// The paint in progress, if there is one. PaintWindow saves and restores it, so paints may nest.
// The update area is in Qt coordinates.
struct ActivePaint {
  HWND hwnd = 0;
  QPainter* painter = nullptr;
  QRect update;
};
ActivePaint g_active;

PresSpace* Ps(HPS hps) {
  auto it = g_spaces.find(hps);
  return it == g_spaces.end() ? nullptr : &it->second;
}

QFont FontOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->widget) ? w->widget->font() : QApplication::font();
}

// A space on the window in its font, y measured up from its lower edge.
PresSpace SpaceOn(const Window& w) {
  PresSpace ps;
  ps.hwnd = w.hwnd;
  ps.height = w.cy;
  ps.font = FontOf(w.hwnd);
  return ps;
}

// A Qt rectangle (y down) of a window cy high, as a PM rectangle (y up).
RECTL PmRectOf(const QRect& r, LONG cy) {
  // Uses top plus height because QRect::bottom is one less than the edge. In a window 100 high,
  // top 20 and height 40 become yBottom 40 and yTop 80.
  return RECTL{r.left(), cy - (r.top() + r.height()), r.left() + r.width(), cy - r.top()};
}

HPS NewPs(PresSpace ps) {
  HPS h = g_nextPs++;
  g_spaces[h] = std::move(ps);
  return h;
}

QColor Resolve(const PresSpace& ps, LONG color, bool foreground) {
  // Tested before the rgb mode is considered, so the default colour follows the window's own
  // palette in either mode.
  if (color == CLR_DEFAULT) {
    Window* w = Find(ps.hwnd);
    QPalette pal = (w && w->widget) ? w->widget->palette() : QApplication::palette();
    return pal.color(foreground ? QPalette::WindowText : QPalette::Window);
  }
  return ColorOf(color, ps.rgb);
}

// Converts edges, so there is no - 1 here: yTop is the line above the last row.
QRect QtRect(const PresSpace& ps, const RECTL& r) {
  return QRect(r.xLeft, ps.height - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

// Converts a pixel, not an edge: in a space 100 high, y 0 is row 99 and y 99 is row 0.
QPoint QtPoint(const PresSpace& ps, POINTL p) { return QPoint(p.x, ps.height - 1 - p.y); }

}  // namespace

QColor ColorOf(LONG color, bool rgb) {
  // Red is in the high byte: 0xFF8000 gives 255, 128, 0.
  if (rgb) return QColor((color >> 16) & 0xff, (color >> 8) & 0xff, color & 0xff);
  // Read on each call, so a changed application palette takes effect at the next drawing. There is
  // no window here, so a window's own palette plays no part.
  QPalette pal = QApplication::palette();
  switch (color) {
    case CLR_WHITE: return Qt::white;
    case CLR_BLACK: return Qt::black;
    case CLR_BACKGROUND: return Qt::white;
    case CLR_BLUE: return QColor(0, 0, 255);
    case CLR_RED: return QColor(255, 0, 0);
    case CLR_PINK: return QColor(255, 0, 255);
    case CLR_GREEN: return QColor(0, 255, 0);
    case CLR_CYAN: return QColor(0, 255, 255);
    case CLR_YELLOW: return QColor(255, 255, 0);
    case CLR_NEUTRAL: return Qt::black;
    case CLR_DARKGRAY: return QColor(128, 128, 128);
    case CLR_DARKBLUE: return QColor(0, 0, 128);
    case CLR_DARKRED: return QColor(128, 0, 0);
    case CLR_DARKPINK: return QColor(128, 0, 128);
    case CLR_DARKGREEN: return QColor(0, 128, 0);
    case CLR_DARKCYAN: return QColor(0, 128, 128);
    case CLR_BROWN: return QColor(128, 128, 0);
    case CLR_PALEGRAY: return QColor(204, 204, 204);
    case CLR_DEFAULT: return pal.color(QPalette::WindowText);
    case SYSCLR_BUTTONMIDDLE: return pal.color(QPalette::Button);
    case SYSCLR_BUTTONLIGHT: return pal.color(QPalette::Light);
    case SYSCLR_BUTTONDARK: return pal.color(QPalette::Dark);
    case SYSCLR_BUTTONDEFAULT: return pal.color(QPalette::Shadow);
    case SYSCLR_SHADOW: return pal.color(QPalette::Shadow);
    case SYSCLR_WINDOW:
    case SYSCLR_FIELDBACKGROUND:
    case SYSCLR_ENTRYFIELD:
    case SYSCLR_PAGEBACKGROUND: return pal.color(QPalette::Base);
    case SYSCLR_WINDOWTEXT:
    case SYSCLR_OUTPUTTEXT: return pal.color(QPalette::Text);
    case SYSCLR_WINDOWSTATICTEXT:
    case SYSCLR_MENUTEXT:
    case SYSCLR_TITLETEXT: return pal.color(QPalette::WindowText);
    case SYSCLR_HILITEBACKGROUND:
    case SYSCLR_MENUHILITEBGND: return pal.color(QPalette::Highlight);
    case SYSCLR_HILITEFOREGROUND:
    case SYSCLR_MENUHILITE: return pal.color(QPalette::HighlightedText);
    case SYSCLR_WINDOWFRAME:
    case SYSCLR_ACTIVEBORDER:
    case SYSCLR_INACTIVEBORDER: return pal.color(QPalette::Shadow);
    case SYSCLR_HELPBACKGROUND: return pal.color(QPalette::ToolTipBase);
    case SYSCLR_HELPTEXT: return pal.color(QPalette::ToolTipText);
    case SYSCLR_MENUDISABLEDTEXT: return pal.color(QPalette::Disabled, QPalette::WindowText);
    // An unknown index is not an error; it gives the window background.
    default: return pal.color(QPalette::Window);
  }
}

void PaintWindow(Window& w, QPainter& painter, const QRect& update) {
  // A procedure that throws leaves its spaces unended: none may keep this painter.
  struct Restore {
    ActivePaint saved;
    QPainter* painter;
    // Runs on a normal return as well as on an exception. It puts back the outer paint and drops
    // the spaces that still hold this painter.
    ~Restore() {
      g_active = saved;
      std::erase_if(g_spaces, [this](const auto& entry) { return entry.second.painter == painter; });
    }
  } restore{g_active, &painter};
  g_active = {w.hwnd, &painter, update};
  // Copied because a handler of the erase message may destroy the window; the last send uses only
  // the handle.
  HWND hwnd = w.hwnd;
  Window* parent = Find(w.parent);
  // Only the client of a frame is asked about its background. A nonzero reply has the area filled
  // here, while WinDefWindowProc answers FALSE and leaves it alone. A procedure may also draw the
  // background itself through the space it is given.
  if (w.id == FID_CLIENT && parent && parent->isFrame) {
    PresSpace ps = SpaceOn(w);
    ps.painter = &painter;
    HPS hps = NewPs(ps);
    RECTL r = PmRectOf(update, w.cy);
    if (WinSendMsg(hwnd, WM_ERASEBACKGROUND, MPFROMLONG(hps), MPFROMP(&r)))
      WinFillRect(hps, &r, SYSCLR_WINDOW);
    // The erase space ends before WM_PAINT, whose handler gets its own from WinBeginPaint.
    g_spaces.erase(hps);
  }
  WinSendMsg(hwnd, WM_PAINT, nullptr, nullptr);
}

HPS CreatePaintPS(HWND hwnd, QPainter* painter, LONG height) {
  PresSpace ps;
  ps.hwnd = hwnd;
  ps.painter = painter;
  ps.height = height;
  // Text follows the font the caller has set on the painter; the window's font is used only when
  // there is no painter.
  ps.font = painter ? painter->font() : FontOf(hwnd);
  ps.external = true;
  return NewPs(ps);
}

// Removes only the entry; the painter stays with the caller, who has to end it.
void DestroyPaintPS(HPS hps) { g_spaces.erase(hps); }

}  // namespace pm::internal

using namespace pm::internal;

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  PresSpace ps = SpaceOn(*w);
  ps.painting = true;
  // The painter goes only to the window being painted. A call for another window, even from inside
  // this paint, gets a space that draws nothing.
  if (g_active.hwnd == hwnd && g_active.painter) {
    ps.painter = g_active.painter;
    if (prclPaint) *prclPaint = PmRectOf(g_active.update, w->cy);
  } else {
    // Outside Qt's paint event nothing can be drawn; ask for a real paint instead.
    if (w->widget) w->widget->update();
    if (prclPaint) *prclPaint = RECTL{0, 0, 0, 0};
  }
  // Done here so that code using the painter directly starts with the window's font too.
  if (ps.painter) ps.painter->setFont(ps.font);
  return NewPs(ps);
}

// Ends the space but not the painter, which belongs to the caller of PaintWindow.
BOOL WinEndPaint(HPS hps) { return g_spaces.erase(hps) ? TRUE : FALSE; }

HPS WinGetPS(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  PresSpace ps = SpaceOn(*w);
  // Outside a paint of this window the painter stays null. Unlike WinBeginPaint, no repaint is
  // requested, so this is the way to measure text at any time.
  if (g_active.hwnd == hwnd) ps.painter = g_active.painter;
  return NewPs(ps);
}

BOOL WinReleasePS(HPS hps) {
  PresSpace* ps = Ps(hps);
  // Spaces from WinBeginPaint and CreatePaintPS are refused, as each has its own call to end it.
  if (!ps || ps->painting || ps->external) return FALSE;
  g_spaces.erase(hps);
  return TRUE;
}

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG, LONG, PLONG) {
  PresSpace* ps = Ps(hps);
  if (!ps) return FALSE;
  // LCOLF_RGB wins even when LCOL_RESET is also given. Another format without LCOL_RESET leaves
  // the mode unchanged.
  if (lFormat == LCOLF_RGB)
    ps->rgb = true;
  else if (flOptions & LCOL_RESET)
    ps->rgb = false;
  return TRUE;
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
  PresSpace* ps = Ps(hps);
  if (!ps) return FALSE;
  // Kept as given and turned into a colour only when drawing, so a later change of the rgb mode
  // also changes what it means.
  ps->color = lColor;
  return TRUE;
}

BOOL GpiMove(HPS hps, PPOINTL pptl) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pptl) return FALSE;
  ps->pos = *pptl;
  return TRUE;
}

LONG GpiLine(HPS hps, PPOINTL pptlEnd) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pptlEnd) return GPI_ERROR;
  if (ps->painter) {
    ps->painter->save();
    ps->painter->setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen in Qt: one pixel wide whatever the painter's scaling.
    ps->painter->setPen(QPen(Resolve(*ps, ps->color, true), 0));
    ps->painter->drawLine(QtPoint(*ps, ps->pos), QtPoint(*ps, *pptlEnd));
    ps->painter->restore();
  }
  // Moves on even when nothing was drawn, so that a chain of lines keeps its place.
  ps->pos = *pptlEnd;
  return GPI_OK;
}

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  PresSpace* ps = Ps(hps);
  if (!ps || !prcl) return FALSE;
  // The fill stops short of xRight and yTop, so rectangles that share an edge do not overlap.
  if (ps->painter) ps->painter->fillRect(QtRect(*ps, *prcl), Resolve(*ps, lColor, false));
  return TRUE;
}

LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd) {
  PresSpace* ps = Ps(hps);
  if (!ps || !lpchText || !prcl) return 0;
  // A negative length means the text ends at its zero byte; otherwise exactly that many bytes are
  // taken.
  std::string bytes = cchText < 0 ? std::string(lpchText) : std::string(lpchText, cchText);
  QString text = ToQt(bytes);
  int align = Qt::AlignLeft;
  if (flCmd & DT_CENTER) align = Qt::AlignHCenter;
  // The later test wins, so DT_RIGHT overrides DT_CENTER. Vertically, DT_VCENTER comes before
  // DT_BOTTOM, and top is the default.
  if (flCmd & DT_RIGHT) align = Qt::AlignRight;
  if (flCmd & DT_VCENTER)
    align |= Qt::AlignVCenter;
  else if (flCmd & DT_BOTTOM)
    align |= Qt::AlignBottom;
  else
    align |= Qt::AlignTop;
  if (flCmd & DT_WORDBREAK) align |= Qt::TextWordWrap;
  if (flCmd & DT_MNEMONIC) {
    // Real ampersands are doubled before the tilde becomes one: "R&D ~File" turns into "R&&D
    // &File". In the other order the mnemonic mark would be doubled as well and show as a plain
    // ampersand.
    text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    text.replace(QLatin1Char('~'), QLatin1Char('&'));
    align |= Qt::TextShowMnemonic;
  }
  QRect box = QtRect(*ps, *prcl);
  QFont font = ps->font;
  if (flCmd & DT_UNDERSCORE) font.setUnderline(true);
  if (flCmd & DT_STRIKEOUT) font.setStrikeOut(true);
  QFontMetrics fm(font);
  // Measures only: the caller's rectangle is overwritten with the space the text needs, and
  // nothing is drawn.
  if (flCmd & DT_QUERYEXTENT) {
    QRect r = fm.boundingRect(box, align, text);
    *prcl = RECTL{r.left(), ps->height - (r.top() + r.height()), r.left() + r.width(), ps->height - r.top()};
    // Counts bytes of the input, not characters, and is the same whether or not the text fits.
    return static_cast<LONG>(bytes.size());
  }
  // With DT_TEXTATTRS the colours of the space replace those passed in.
  LONG fore = (flCmd & DT_TEXTATTRS) ? ps->color : clrFore;
  LONG back = (flCmd & DT_TEXTATTRS) ? ps->backColor : clrBack;
  if (ps->painter) {
    ps->painter->save();
    if (flCmd & DT_ERASERECT) ps->painter->fillRect(box, Resolve(*ps, back, false));
    ps->painter->setFont(font);
    QColor c = Resolve(*ps, fore, true);
    if (flCmd & DT_HALFTONE) c.setAlpha(128);
    ps->painter->setPen(c);
    ps->painter->drawText(box, align, text);
    ps->painter->restore();
  }
  return static_cast<LONG>(bytes.size());
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG, LONG, ULONG fl) {
  PresSpace* ps = Ps(hpsDst);
  QPixmap pm = PixmapOf(hbm);
  if (!ps || !pptlDst || pm.isNull()) return FALSE;
  if (pwrcSrc) {
    // The source rectangle also counts y upward, within the bitmap: for a height of 32, yTop 10
    // starts the copy at row 22.
    pm = pm.copy(pwrcSrc->xLeft, pm.height() - pwrcSrc->yTop, pwrcSrc->xRight - pwrcSrc->xLeft,
                 pwrcSrc->yTop - pwrcSrc->yBottom);
  }
  // Comes after the checks, so a bad bitmap fails even where nothing can be drawn.
  if (!ps->painter) return TRUE;
  ps->painter->save();
  if (fl & DBM_HALFTONE) ps->painter->setOpacity(0.5);
  if (fl & DBM_STRETCH) {
    // With DBM_STRETCH the pointer must lead to a whole RECTL, not just a point; the picture is
    // scaled to fill it.
    auto* r = reinterpret_cast<PRECTL>(pptlDst);
    ps->painter->drawPixmap(QtRect(*ps, *r), pm);
  } else {
    // The point is the lower left corner: in a space 100 high, y 10 and a picture 32 high start at
    // row 58.
    ps->painter->drawPixmap(QPoint(pptlDst->x, ps->height - pptlDst->y - pm.height()), pm);
  }
  ps->painter->restore();
  return TRUE;
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
  PresSpace* ps = Ps(hps);
  int size = WinQuerySysValue(HWND_DESKTOP, (fs & DP_MINI) ? SV_CXMENUCHECK : SV_CXICON);
  if (fs & DP_MINI) size = 16;
  QPixmap pm = PixmapOf(hptr, size);
  if (!ps || pm.isNull()) return FALSE;
  if (ps->painter) {
    ps->painter->save();
    if (fs & DP_HALFTONED) ps->painter->setOpacity(0.5);
    // x and y name the lower left corner, so the size is taken off as well to reach the top row Qt
    // wants.
    ps->painter->drawPixmap(QRect(x, ps->height - y - size, size, size), pm);
    ps->painter->restore();
  }
  return TRUE;
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptl) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pchString || !aptl || lCount2 <= 0) return FALSE;
  QFontMetrics fm(ps->font);
  // A count of zero or less measures an empty string and gives width 0.
  LONG width = fm.horizontalAdvance(ToQt(std::string(pchString, std::max<LONG>(lCount1, 0))));
  LONG asc = fm.ascent(), desc = fm.descent();
  // Heights are relative to the baseline, so the lower corners are negative. The order is top
  // left, bottom left, top right, bottom right, then the point where following text would start.
  POINTL box[TXTBOX_COUNT] = {{0, asc}, {0, -desc}, {width, asc}, {width, -desc}, {width, 0}};
  // Writes no more than the caller has room for; with lCount2 at 2 only the left corners are
  // returned.
  for (LONG i = 0; i < std::min<LONG>(lCount2, TXTBOX_COUNT); ++i) aptl[i] = box[i];
  return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfm) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pfm || lMetricsLength <= 0) return FALSE;
  FONTMETRICS m{};
  QFontMetrics fm(ps->font);
  std::string family = FromQt(ps->font.family());
  // The structure starts zeroed and the last byte is left out, so a name too long is cut but still
  // ends in a zero.
  std::strncpy(m.szFamilyname, family.c_str(), sizeof m.szFamilyname - 1);
  std::strncpy(m.szFacename, family.c_str(), sizeof m.szFacename - 1);
  m.lEmHeight = fm.height() - fm.leading();
  m.lXHeight = fm.xHeight();
  m.lMaxAscender = fm.ascent();
  m.lMaxDescender = fm.descent();
  m.lLowerCaseAscent = fm.ascent();
  m.lLowerCaseDescent = fm.descent();
  m.lExternalLeading = fm.leading();
  m.lAveCharWidth = fm.averageCharWidth();
  m.lMaxCharInc = fm.maxWidth();
  m.lEmInc = fm.maxWidth();
  m.lMaxBaselineExt = fm.height();
  // In tenths of a point: a 12 point font gives 120.
  m.sNominalPointSize = static_cast<SHORT>(ps->font.pointSize() * 10);
  m.usWeightClass = ps->font.bold() ? 7 : 5;
  m.sXDeviceRes = m.sYDeviceRes = 96;
  m.lUnderscoreSize = fm.lineWidth();
  m.lUnderscorePosition = fm.underlinePos();
  m.lStrikeoutSize = fm.lineWidth();
  m.lStrikeoutPosition = fm.strikeOutPos();
  // Built in full and then cut to the caller's length, so a shorter buffer receives the leading
  // fields only.
  std::memcpy(pfm, &m, std::min<std::size_t>(sizeof m, static_cast<std::size_t>(lMetricsLength)));
  return TRUE;
}
