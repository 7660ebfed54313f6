#pragma once
// The pieces the resource files build their definitions from.
#include <utility>
#include <vector>

#include "embedded_images.h"
#include "pm/menu.h"
#include "pm/resources.h"

namespace tn {

// A theme icon where the desktop's theme has one, else the built-in image; drawn size x
// size, or at the image's own size when size is 0.
inline PmImageDef ThemedImage(const char* themeIcon, const EmbeddedImage& fallback, int size = 0) {
  PmImageDef image;
  image.themeIcon = themeIcon;
  image.data.assign(fallback.data, fallback.data + fallback.size);
  image.cx = image.cy = size;
  return image;
}

// A menu item; with items of its own, the submenu they make.
inline PmMenuItemDef MenuItem(const char* text, USHORT id, std::vector<PmMenuItemDef> submenu = {}) {
  PmMenuItemDef item;
  item.text = text;
  item.id = id;
  if (!submenu.empty()) item.style = MIS_TEXT | MIS_SUBMENU;
  item.submenu = std::move(submenu);
  return item;
}

// An item that starts disabled, until the program has something for it to do.
inline PmMenuItemDef DisabledMenuItem(const char* text, USHORT id) {
  PmMenuItemDef item = MenuItem(text, id);
  item.attribute = MIA_DISABLED;
  return item;
}

inline PmMenuItemDef MenuSeparator() {
  PmMenuItemDef item;
  item.style = MIS_SEPARATOR;
  return item;
}

}  // namespace tn
