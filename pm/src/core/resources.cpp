// The resource registry and the calls that load from it.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstring>
#include <map>
#include "pm/resources.h"
#include "pm/internal/images.h"
#include "state.h"

namespace {

using Key = std::tuple<HMODULE, ULONG, ULONG>;
// Built on first use, so resources can be added from static initialisers whatever their order.
std::map<Key, std::shared_ptr<const void>>& Registry() {
  static std::map<Key, std::shared_ptr<const void>> registry;
  return registry;
}

// The cast is unchecked: T must be the very type stored under this resource type, as the
// PmAdd...Resource helpers below arrange.
template <typename T>
const T* FindTyped(HMODULE hmod, ULONG type, ULONG id) {
  return static_cast<const T*>(PmFindResource(hmod, type, id));
}

// Copies at most cchMax - 1 bytes and returns the count without the terminator: "abcdefg" with
// cchMax 5 stores "abcd" and returns 4. A missing text leaves an empty string.
LONG CopyText(const std::string* text, LONG cchMax, PSZ buffer) {
  if (!buffer || cchMax <= 0) return 0;
  if (!text) {
    buffer[0] = 0;
    return 0;
  }
  LONG n = std::min<LONG>(cchMax - 1, static_cast<LONG>(text->size()));
  std::memcpy(buffer, text->data(), n);
  buffer[n] = 0;
  return n;
}

// The desktop theme's icon is preferred; the embedded data is decoded only when the theme has
// none. A null icon means that neither source worked.
QIcon IconFrom(const PmImageDef& def) {
  if (!def.themeIcon.empty()) {
    QIcon themed = QIcon::fromTheme(QString::fromStdString(def.themeIcon));
    if (!themed.isNull()) return themed;
  }
  QImage image;
  if (!def.data.empty()) image.loadFromData(def.data.data(), static_cast<int>(def.data.size()));
  if (image.isNull()) return {};
  return QIcon(QPixmap::fromImage(image));
}

QPixmap PixmapFrom(const PmImageDef& def) {
  QIcon icon = IconFrom(def);
  if (icon.isNull()) return {};
  QSize size(def.cx, def.cy);
  // A size with a zero or negative side counts as empty. The icon's first available size replaces
  // it, or 16 by 16 if the icon lists none.
  if (size.isEmpty()) {
    QList<QSize> sizes = icon.availableSizes();
    size = sizes.isEmpty() ? QSize(16, 16) : sizes.front();
  }
  return icon.pixmap(size);
}

}  // namespace

void PmAddResource(HMODULE hmod, ULONG type, ULONG id, std::shared_ptr<const void> data) {
  // A second resource under the same key replaces the first and drops the registry's share in it.
  Registry()[{hmod, type, id}] = std::move(data);
}

// The pointer is borrowed from the registry: replacing the entry or calling PmClearResources can
// end its life.
const void* PmFindResource(HMODULE hmod, ULONG type, ULONG id) {
  auto it = Registry().find({hmod, type, id});
  return it == Registry().end() ? nullptr : it->second.get();
}

void PmClearResources() { Registry().clear(); }

void PmAddMenuResource(HMODULE hmod, ULONG id, PmMenuDef menu) {
  // The shared_ptr to const void still destroys the object as a PmMenuDef, because its deleter is
  // fixed when it is made.
  PmAddResource(hmod, RT_MENU, id, std::make_shared<const PmMenuDef>(std::move(menu)));
}
void PmAddStringResource(HMODULE hmod, ULONG id, std::string text) {
  PmAddResource(hmod, RT_STRING, id, std::make_shared<const std::string>(std::move(text)));
}
void PmAddMessageResource(HMODULE hmod, ULONG id, std::string text) {
  PmAddResource(hmod, RT_MESSAGE, id, std::make_shared<const std::string>(std::move(text)));
}
void PmAddBitmapResource(HMODULE hmod, ULONG id, PmImageDef image) {
  PmAddResource(hmod, RT_BITMAP, id, std::make_shared<const PmImageDef>(std::move(image)));
}
void PmAddPointerResource(HMODULE hmod, ULONG id, PmImageDef image) {
  PmAddResource(hmod, RT_POINTER, id, std::make_shared<const PmImageDef>(std::move(image)));
}

const PmMenuDef* PmFindMenuResource(HMODULE hmod, ULONG id) {
  return FindTyped<PmMenuDef>(hmod, RT_MENU, id);
}

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
  return CopyText(FindTyped<std::string>(hmod, RT_STRING, id), cchMax, pchBuffer);
}

LONG WinLoadMessage(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
  return CopyText(FindTyped<std::string>(hmod, RT_MESSAGE, id), cchMax, pchBuffer);
}

HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
  const auto* def = FindTyped<PmImageDef>(hmod, RT_POINTER, idres);
  if (!def) return 0;
  QIcon icon = IconFrom(*def);
  // An unknown id and an image that cannot be decoded both give 0.
  return icon.isNull() ? 0 : pm::internal::NewPointer(icon);
}

HBITMAP GpiLoadBitmap(HPS, HMODULE hmod, ULONG id, LONG width, LONG height) {
  const auto* def = FindTyped<PmImageDef>(hmod, RT_BITMAP, id);
  if (!def) return 0;
  QPixmap pm = PixmapFrom(*def);
  if (pm.isNull()) return 0;
  // Scaling needs both sides positive, otherwise the natural size stays; it stretches without
  // keeping the aspect ratio.
  if (width > 0 && height > 0) pm = pm.scaled(width, height);
  return pm::internal::NewBitmap(pm);
}

namespace pm::internal {
// Looks only among the bitmaps registered under module 0.
QPixmap BitmapResource(ULONG id) {
  const auto* def = FindTyped<PmImageDef>(0, RT_BITMAP, id);
  return def ? PixmapFrom(*def) : QPixmap();
}
}  // namespace pm::internal
