// Changing items of a submenu, found anywhere inside a menu by its identifier. A submenu
// or item that does not exist changes nothing.
#pragma once
#include "pm/pm.h"

// Enables or disables an item of a submenu of the frame's menu bar (FID_MENU).
void EnableMenuItem(HWND frame, ULONG submenuId, ULONG itemId, bool enable);
// Appends a text item at the end of the submenu.
void InsertMenuItem(PCSZ text, ULONG itemId, ULONG submenuId, HWND menu);
void SetMenuItemText(PCSZ text, ULONG itemId, ULONG submenuId, HWND menu);
// Of two items with the same identifier, the first goes.
void DeleteMenuItem(ULONG itemId, ULONG submenuId, HWND menu);
// The submenu window with that identifier inside menu, or 0.
HWND FindSubmenu(HWND menu, ULONG submenuId);
