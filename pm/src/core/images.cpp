// The handle table of bitmaps and pointers.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <map>
#include "pm/gpi.h"
#include "pm/internal/bridge.h"
#include "pm/internal/images.h"
#include "pm/win.h"
#include "state.h"

namespace pm::internal {
namespace {

// One picture in two forms: the pixmap answers requests that name no size, the icon renders itself
// for a given size.
struct Image {
  QPixmap pixmap;
  QIcon icon;
};
std::map<LHANDLE, Image> g_images;
// Starts far above the system pointer range, so IsSysPointer cannot mistake a table handle for a
// system one.
LHANDLE g_nextImage = 0x20000;
HPOINTER g_pointer = 0;

// A system pointer has no table entry: its handle is this base plus its number, so number 5 gives
// 0x105 and subtracting the base gives 5 back.
constexpr LHANDLE kSysPointerBase = 0x100;

Qt::CursorShape ShapeOf(LONG sptr) {
  switch (sptr) {
    case SPTR_TEXT: return Qt::IBeamCursor;
    case SPTR_WAIT: return Qt::WaitCursor;
    case SPTR_SIZE: return Qt::SizeAllCursor;
    case SPTR_MOVE: return Qt::SizeAllCursor;
    case SPTR_SIZENWSE: return Qt::SizeFDiagCursor;
    case SPTR_SIZENESW: return Qt::SizeBDiagCursor;
    case SPTR_SIZEWE: return Qt::SizeHorCursor;
    case SPTR_SIZENS: return Qt::SizeVerCursor;
    case SPTR_ILLEGAL: return Qt::ForbiddenCursor;
    default: return Qt::ArrowCursor;
  }
}

// The base itself is excluded because number 0 is not valid; numbers 1 to 64 give 0x101 to 0x140,
// the same range WinQuerySysPointer hands out.
bool IsSysPointer(HPOINTER h) { return h > kSysPointerBase && h <= kSysPointerBase + 64; }

// A null icon is a meaningful answer: WinSetPointer takes it as the sign that the number stands
// for a cursor shape and asks ShapeOf instead.
QIcon SysIcon(LONG sptr) {
  QStyle* s = QApplication::style();
  switch (sptr) {
    case SPTR_ICONINFORMATION: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case SPTR_ICONQUESTION: return s->standardIcon(QStyle::SP_MessageBoxQuestion);
    case SPTR_ICONERROR: return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case SPTR_ICONWARNING: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case SPTR_FILE: return s->standardIcon(QStyle::SP_FileIcon);
    case SPTR_FOLDER: return s->standardIcon(QStyle::SP_DirIcon);
    case SPTR_PROGRAM:
    case SPTR_APPICON: return s->standardIcon(QStyle::SP_ComputerIcon);
    default: return {};
  }
}

}  // namespace

// The handle counter is not reset, so a handle kept from before does not come to name a newer
// image.
void ResetImages() {
  g_images.clear();
  g_pointer = 0;
}

HBITMAP NewBitmap(const QPixmap& pixmap) {
  LHANDLE h = g_nextImage++;
  g_images[h] = Image{pixmap, QIcon(pixmap)};
  return h;
}

HPOINTER NewPointer(const QIcon& icon) {
  LHANDLE h = g_nextImage++;
  int size = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
  g_images[h] = Image{icon.pixmap(size, size), icon};
  return h;
}

// Any number in the system range counts, even one for which PixmapOf has only a null pixmap.
bool IsImage(LHANDLE handle) { return g_images.count(handle) || IsSysPointer(handle); }

// Size 0 means the system icon size for a system pointer and the stored pixmap for a table entry.
// With a size given, the result can still be smaller: an icon made from a 16-pixel bitmap stays 16
// when asked for 32.
QPixmap PixmapOf(LHANDLE handle, int size) {
  if (IsSysPointer(handle)) {
    QIcon icon = SysIcon(static_cast<LONG>(handle - kSysPointerBase));
    int s = size ? size : WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    return icon.isNull() ? QPixmap() : icon.pixmap(s, s);
  }
  auto it = g_images.find(handle);
  if (it == g_images.end()) return {};
  if (size && !it->second.icon.isNull()) return it->second.icon.pixmap(size, size);
  return it->second.pixmap;
}

QIcon IconOf(HPOINTER hptr) {
  if (IsSysPointer(hptr)) return SysIcon(static_cast<LONG>(hptr - kSysPointerBase));
  auto it = g_images.find(hptr);
  return it == g_images.end() ? QIcon() : it->second.icon;
}

bool DeleteImage(LHANDLE handle) { return g_images.erase(handle) > 0; }

}  // namespace pm::internal

using namespace pm::internal;

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL) {
  if (iptr <= 0 || iptr > 64) return 0;
  return kSysPointerBase + static_cast<LHANDLE>(iptr);
}

BOOL WinSetPointer(HWND, HPOINTER hptr) {
  // Recorded before a widget is looked for, so WinQueryPointer reports this handle even when no
  // widget is under the mouse.
  g_pointer = hptr;
  QWidget* target = CurrentMouseWidget();
  if (!target) target = QApplication::widgetAt(QCursor::pos());
  if (!target) return TRUE;
  if (!hptr) {
    target->setCursor(Qt::BlankCursor);
  } else if (IsSysPointer(hptr) && SysIcon(static_cast<LONG>(hptr - kSysPointerBase)).isNull()) {
    target->setCursor(ShapeOf(static_cast<LONG>(hptr - kSysPointerBase)));
  } else {
    QPixmap p = PixmapOf(hptr, WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER));
    // An unknown handle ends here, and the widget keeps the cursor it had.
    if (p.isNull()) return FALSE;
    // Without an explicit hot spot Qt uses the pixmap's centre, (16, 16) for 32 by 32.
    target->setCursor(QCursor(p));
  }
  return TRUE;
}

HPOINTER WinQueryPointer(HWND) { return g_pointer; }

BOOL WinDestroyPointer(HPOINTER hptr) {
  // There is nothing to free for a system pointer, so destroying one succeeds and it stays usable.
  if (IsSysPointer(hptr)) return TRUE;
  return DeleteImage(hptr) ? TRUE : FALSE;
}

BOOL GpiDeleteBitmap(HBITMAP hbm) { return DeleteImage(hbm) ? TRUE : FALSE; }

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 p) {
  // Only the table is consulted, so system pointers are refused although PixmapOf could draw some
  // of them.
  if (!p || !g_images.count(hbm)) return FALSE;
  QPixmap pm = PixmapOf(hbm);
  p->cbFix = sizeof(BITMAPINFOHEADER2);
  p->cx = static_cast<ULONG>(pm.width());
  p->cy = static_cast<ULONG>(pm.height());
  p->cPlanes = 1;
  p->cBitCount = static_cast<USHORT>(pm.depth());
  return TRUE;
}

// Each successful call adds a new table entry, which stays until the caller deletes it or
// ResetImages runs.
HBITMAP WinGetSysBitmap(HWND, ULONG ibm) {
  if (ibm != SBMP_MENUCHECK) return 0;
  // The check mark of the desktop style, drawn into a bitmap of the menu check size.
  int size = WinQuerySysValue(HWND_DESKTOP, SV_CXMENUCHECK);
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QStyleOption opt;
  opt.rect = QRect(0, 0, size, size);
  opt.state = QStyle::State_On | QStyle::State_Enabled;
  opt.palette = QApplication::palette();
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, &p);
  // Painting must be finished before NewBitmap copies the pixmap.
  p.end();
  return NewBitmap(pm);
}
