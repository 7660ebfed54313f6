// Bitmaps and pointers (icons) behind HBITMAP and HPOINTER handles.
#pragma once
#include <QIcon>
#include <QPixmap>
#include "pm/types.h"

namespace pm::internal {
HBITMAP NewBitmap(const QPixmap& pixmap);
HPOINTER NewPointer(const QIcon& icon);
// The image of a bitmap or pointer handle (null pixmap for an unknown handle); a pointer's
// pixmap is its icon at the standard icon size unless another size is asked for.
QPixmap PixmapOf(LHANDLE handle, int size = 0);
QIcon IconOf(HPOINTER hptr);
bool IsImage(LHANDLE handle);
bool DeleteImage(LHANDLE handle);
// Bitmap resource n of the program, as a button whose text is "#n" shows it.
QPixmap BitmapResource(ULONG id);
// Set on the application once a frame has given the program its icon.
inline constexpr const char* kProgramIconProperty = "pmProgramIcon";
}  // namespace pm::internal
