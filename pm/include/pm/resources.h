// The resource registry: menus, dialog templates, strings, messages, bitmaps and pointers,
// looked up by type and identifier. The program's resources/ folder fills it at start-up;
// the module handle NULLHANDLE names the program's own resources.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "pm/win.h"

#define RT_POINTER 1
#define RT_BITMAP 2
#define RT_MENU 3
#define RT_DIALOG 4
#define RT_STRING 5
#define RT_MESSAGE 10

// One item of a menu resource; "~" marks the mnemonic. Items with a submenu are
// MIS_SUBMENU items whose submenu window carries the item's identifier.
struct PmMenuItemDef {
  std::string text;
  USHORT id = 0;
  USHORT style = 0x0001;  // MIS_TEXT
  USHORT attribute = 0;
  std::vector<PmMenuItemDef> submenu;
};
using PmMenuDef = std::vector<PmMenuItemDef>;

// A bitmap or pointer: a freedesktop theme icon name (tried first) and an embedded image
// in any format Qt reads (PNG, XPM, ICO, SVG ...), used when the theme has no such icon.
// cx and cy give the size to render at (0: the image's own size).
struct PmImageDef {
  std::string themeIcon;
  std::vector<unsigned char> data;
  int cx = 0;
  int cy = 0;
};

void PmAddMenuResource(HMODULE hmod, ULONG id, PmMenuDef menu);
void PmAddStringResource(HMODULE hmod, ULONG id, std::string text);
void PmAddMessageResource(HMODULE hmod, ULONG id, std::string text);
void PmAddBitmapResource(HMODULE hmod, ULONG id, PmImageDef image);
void PmAddPointerResource(HMODULE hmod, ULONG id, PmImageDef image);
// Any other kind (dialog templates): an object owned by the registry, found by type and id.
void PmAddResource(HMODULE hmod, ULONG type, ULONG id, std::shared_ptr<const void> data);
const void* PmFindResource(HMODULE hmod, ULONG type, ULONG id);
const PmMenuDef* PmFindMenuResource(HMODULE hmod, ULONG id);
void PmClearResources();

LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
LONG WinLoadMessage(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG width, LONG height);
