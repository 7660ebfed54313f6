/*
 * Changes single items of a submenu by id: each operation first finds the submenu's window through
 * its item in the parent menu, then sends that window one menu message, and does nothing if the
 * submenu is not found.
 */
#include "kit/menu_items.h"

HWND FindSubmenu(HWND menu, ULONG submenuId) {
  if (!menu) return NULLHANDLE;
  MENUITEM item{};
  // TRUE extends the search into nested submenus.
  if (!LONGFROMMR(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(submenuId, TRUE), MPFROMP(&item))))
    return NULLHANDLE;
  return item.hwndSubMenu;
}

void EnableMenuItem(HWND frame, ULONG submenuId, ULONG itemId, bool enable) {
  HWND submenu = FindSubmenu(WinWindowFromID(frame, FID_MENU), submenuId);
  if (!submenu) return;
  // The second parameter is a mask and the new value: only MIA_DISABLED changes, and 0 clears it.
  WinSendMsg(submenu, MM_SETITEMATTR, MPFROM2SHORT(itemId, TRUE),
             MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}

void InsertMenuItem(PCSZ text, ULONG itemId, ULONG submenuId, HWND menu) {
  HWND submenu = FindSubmenu(menu, submenuId);
  if (!submenu) return;
  // MIT_END appends the item after the existing ones.
  MENUITEM item{MIT_END, MIS_TEXT, 0, static_cast<USHORT>(itemId), NULLHANDLE, 0};
  WinSendMsg(submenu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text));
}

void SetMenuItemText(PCSZ text, ULONG itemId, ULONG submenuId, HWND menu) {
  HWND submenu = FindSubmenu(menu, submenuId);
  if (!submenu) return;
  WinSendMsg(submenu, MM_SETITEMTEXT, MPFROMSHORT(itemId), MPFROMP(text));
}

void DeleteMenuItem(ULONG itemId, ULONG submenuId, HWND menu) {
  HWND submenu = FindSubmenu(menu, submenuId);
  if (!submenu) return;
  WinSendMsg(submenu, MM_DELETEITEM, MPFROM2SHORT(itemId, TRUE), nullptr);
}
