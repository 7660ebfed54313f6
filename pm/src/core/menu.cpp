// WC_MENU: a menu bar (QMenuBar) or a pop-up or submenu (QMenu). The record keeps the items;
// the Qt actions are rebuilt from it whenever an item changes.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <cstring>
#include "pm/frame.h"
#include "pm/menu.h"
#include "pm/resources.h"
#include "pm/internal/bridge.h"
#include "pm/internal/system_classes.h"
#include "pm/internal/lastresort.h"
#include "state.h"

namespace pm::internal {
namespace {

// Keeps each menu as a list of item records and mirrors it into a Qt menu bar or pop-up. Messages
// arrive at MenuProc, which finds the item, changes its record and calls Rebuild to make the Qt
// actions anew. A triggered action travels back through Choose, which posts WM_COMMAND to the
// owner of the outermost menu. Submenus are windows of their own, tied to their parent both by
// hwndSubMenu and by the owner link, and CreateMenuFromDef builds such a tree from a resource
// definition.
constexpr ULONG kActionBar = 0x0001;

struct Item {
  MENUITEM mi{};
  std::string text;
};

class MenuControl : public Control {
 public:
  MenuControl(HWND hwnd, bool bar) : hwnd_(hwnd), bar_(bar) {
    if (bar) {
      barWidget_ = new QMenuBar;
      barWidget_->setNativeMenuBar(false);
      // F10 takes the keyboard to the menu bar, as on PM and on the Linux desktops.
      auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), barWidget_);
      // The bar is the context object, so the connection ends when the bar is deleted.
      QObject::connect(f10, &QShortcut::activated, barWidget_, [bar = barWidget_] {
        for (QAction* first : bar->actions())
          if (first->isVisible() && first->isEnabled() && !first->isSeparator()) {
            bar->setActiveAction(first);
            return;
          }
      });
    } else {
      menuWidget_ = new QMenu;
      // The signal comes just before the menu shows, and the message is sent, not posted, so the
      // owner can still change items for this showing. The lambda keeps the handle and looks the
      // window up again, since it may be gone by then.
      QObject::connect(menuWidget_, &QMenu::aboutToShow, [hwnd] {
        FromWindowSystem([hwnd] {
          Window* w = Find(hwnd);
          if (w && w->owner) WinSendMsg(w->owner, WM_INITMENU, MPFROMSHORT(w->id), MPFROMHWND(hwnd));
        });
      });
    }
  }
  QWidget* Widget() override { return bar_ ? static_cast<QWidget*>(barWidget_) : menuWidget_; }
  // Null for a menu bar, so callers test it before use.
  QMenu* Menu() { return menuWidget_; }
  void Rebuild();

  std::vector<Item> items;

 private:
  HWND hwnd_;
  bool bar_;
  QMenuBar* barWidget_ = nullptr;
  QMenu* menuWidget_ = nullptr;
};

// Null for an unknown handle, a window without a control, or a control of another kind.
MenuControl* MenuOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? dynamic_cast<MenuControl*>(w->control.get()) : nullptr;
}

// "~" marks the mnemonic; "~~" stands for a tilde of its own, so data such as a page
// name can be shown as it is.
QString MenuText(const std::string& text) {
  const QString in = ToQt(text);
  QString t;
  t.reserve(in.size() + 2);
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QChar c = in[i];
    // Qt reads "&" as its mnemonic mark, so a literal one is doubled. "~Save & ~~1" becomes "&Save
    // && ~1".
    if (c == QLatin1Char('&')) {
      t += QStringLiteral("&&");
    } else if (c != QLatin1Char('~')) {
      t += c;
    } else if (i + 1 < in.size() && in[i + 1] == QLatin1Char('~')) {
      t += c;
      ++i;
    } else {
      t += QLatin1Char('&');
    }
  }
  return t;
}

// Where a choice goes: the owner of the outermost menu.
HWND CommandTarget(HWND menu) {
  // Climbs while the owner is itself a menu. For a submenu on a frame's menu bar, the first step
  // reaches the bar; the bar's owner is no menu, so the loop stops and the frame is returned.
  // Without an owner the result is 0 and Choose posts nothing.
  Window* w = Find(menu);
  while (w && w->owner && MenuOf(w->owner)) w = Find(w->owner);
  return w ? w->owner : 0;
}

// Posting lets Qt finish its triggered signal before the owner acts, as the owner's answer may
// rebuild this very menu.
void Choose(HWND menu, USHORT id) {
  if (HWND target = CommandTarget(menu))
    WinPostMsg(target, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

void MenuControl::Rebuild() {
  // A generic lambda, since the same steps serve both QMenuBar and QMenu. Do not hold on to a
  // command's QAction across a rebuild.
  auto add = [this](auto* widget) {
    widget->clear();
    for (const Item& item : items) {
      if (item.mi.afStyle & MIS_SEPARATOR) {
        widget->addSeparator();
        continue;
      }
      QAction* action = nullptr;
      MenuControl* sub = item.mi.hwndSubMenu ? MenuOf(item.mi.hwndSubMenu) : nullptr;
      // A handle that no longer leads to a pop-up falls through to the other branch and shows as a
      // plain command.
      if (sub && sub->Menu()) {
        action = widget->addMenu(sub->Menu());
        action->setText(MenuText(item.text));
      } else {
        action = widget->addAction(MenuText(item.text));
        // Captures the handle and id by value: a reference into items would dangle once the vector
        // changes.
        HWND self = hwnd_;
        USHORT id = item.mi.id;
        QObject::connect(action, &QAction::triggered, [self, id] { Choose(self, id); });
      }
      action->setEnabled(!(item.mi.afAttribute & MIA_DISABLED));
      // Qt toggles a checkable action by itself when it is chosen, so an unchecked command is left
      // uncheckable and the tick comes from the record.
      if (item.mi.afAttribute & MIA_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      action->setData(static_cast<int>(item.mi.id));
    }
  };
  if (barWidget_) add(barWidget_);
  if (menuWidget_) add(menuWidget_);
}

// Finds the first item with id, depth first when submenus are included.
bool FindItem(HWND menu, USHORT id, bool deep, HWND& owner, std::size_t& index) {
  // owner and index are written only on success; callers leave them uninitialised and must test
  // the result first.
  MenuControl* m = MenuOf(menu);
  if (!m) return false;
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    // A search for id 0 passes over separators, so it can still reach a real item with that id.
    if (m->items[i].mi.id == id && !(m->items[i].mi.afStyle & MIS_SEPARATOR && id == 0)) {
      owner = menu;
      index = i;
      return true;
    }
    // An item is compared before its submenu is entered, so it hides an item with the same id
    // further down.
    if (deep && m->items[i].mi.hwndSubMenu && FindItem(m->items[i].mi.hwndSubMenu, id, true, owner, index))
      return true;
  }
  return false;
}

// For most item messages the low half of mp1 is the id and a nonzero high half includes submenus.
// The text messages search submenus in any case, because MM_QUERYITEMTEXT uses the high half for
// the buffer size.
MRESULT EXPENTRY MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MenuControl* m = MenuOf(hwnd);
  if (!m) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case MM_INSERTITEM: {
      auto* mi = static_cast<PMENUITEM>(mp1);
      if (!mi) return MRFROMSHORT(MIT_ERROR);
      Item item;
      item.mi = *mi;
      // Text without MIS_TEXT in the style is dropped, and the item stays blank.
      if (auto* text = static_cast<PCSZ>(mp2); text && (mi->afStyle & MIS_TEXT)) item.text = text;
      // A negative or too large position appends. With 3 items, position 1 inserts before the
      // second, while 7 becomes 3.
      std::size_t pos = (mi->iPosition < 0 || mi->iPosition > static_cast<SHORT>(m->items.size()))
                            ? m->items.size()
                            : static_cast<std::size_t>(mi->iPosition);
      // CommandTarget climbs by this owner link, and WM_INITMENU reports this id.
      if (item.mi.hwndSubMenu) {
        WinSetOwner(item.mi.hwndSubMenu, hwnd);
        WinSetWindowUShort(item.mi.hwndSubMenu, QWS_ID, item.mi.id);
      }
      m->items.insert(m->items.begin() + static_cast<long>(pos), item);
      m->Rebuild();
      return MRFROMSHORT(pos);
    }
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
      HWND owner;
      std::size_t index;
      if (!FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, owner, index)) return MRFROMSHORT(0);
      MenuControl* om = MenuOf(owner);
      // Read before the erase, after which index no longer means this item.
      HWND sub = om->items[index].mi.hwndSubMenu;
      om->items.erase(om->items.begin() + static_cast<long>(index));
      om->Rebuild();
      // MM_REMOVEITEM leaves the submenu window to the caller. Destroying it comes after the
      // rebuild, when the parent no longer shows it.
      if (sub && msg == MM_DELETEITEM) WinDestroyWindow(sub);
      return MRFROMSHORT(MenuOf(owner)->items.size());
    }
    case MM_QUERYITEM: {
      HWND owner;
      std::size_t index;
      if (!FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, owner, index)) return MRFROMLONG(FALSE);
      if (auto* mi = static_cast<PMENUITEM>(mp2)) {
        *mi = MenuOf(owner)->items[index].mi;
        // The stored position is the one asked for at insertion, so the present index replaces it.
        mi->iPosition = static_cast<SHORT>(index);
      }
      return MRFROMLONG(TRUE);
    }
    case MM_SETITEM: {
      auto* mi = static_cast<PMENUITEM>(mp2);
      HWND owner;
      std::size_t index;
      if (!mi || !FindItem(hwnd, mi->id, SHORT2FROMMP(mp1) != 0, owner, index)) return MRFROMLONG(FALSE);
      // Replaces the whole record but not the text, which is kept beside it.
      MenuOf(owner)->items[index].mi = *mi;
      MenuOf(owner)->Rebuild();
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(m->items.size());
    case MM_SETITEMTEXT: {
      HWND owner;
      std::size_t index;
      if (!FindItem(hwnd, SHORT1FROMMP(mp1), true, owner, index)) return MRFROMLONG(FALSE);
      auto* text = static_cast<PCSZ>(mp2);
      MenuOf(owner)->items[index].text = text ? text : "";
      MenuOf(owner)->Rebuild();
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMTEXT:
    case MM_QUERYITEMTEXTLENGTH: {
      HWND owner;
      std::size_t index;
      if (!FindItem(hwnd, SHORT1FROMMP(mp1), true, owner, index)) return MRFROMSHORT(0);
      const std::string& text = MenuOf(owner)->items[index].text;
      if (msg == MM_QUERYITEMTEXTLENGTH) return MRFROMSHORT(text.size());
      LONG cch = SHORT2FROMMP(mp1);
      auto* buf = static_cast<char*>(mp2);
      if (!buf || cch <= 0) return MRFROMSHORT(0);
      // The size includes the closing zero: "Open" with a size of 3 copies "Op" and returns 2.
      LONG n = std::min<LONG>(cch - 1, static_cast<LONG>(text.size()));
      std::memcpy(buf, text.data(), n);
      buf[n] = 0;
      return MRFROMSHORT(n);
    }
    case MM_SETITEMATTR: {
      HWND owner;
      std::size_t index;
      if (!FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, owner, index)) return MRFROMLONG(FALSE);
      USHORT mask = SHORT1FROMMP(mp2), data = SHORT2FROMMP(mp2);
      USHORT& attr = MenuOf(owner)->items[index].mi.afAttribute;
      // Only bits in mask change: attr 6, mask 3 and data 1 give 4 | 1 = 5.
      attr = static_cast<USHORT>((attr & ~mask) | (data & mask));
      MenuOf(owner)->Rebuild();
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR: {
      HWND owner;
      std::size_t index;
      if (!FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, owner, index)) return MRFROMSHORT(0);
      return MRFROMSHORT(MenuOf(owner)->items[index].mi.afAttribute & SHORT1FROMMP(mp2));
    }
    case MM_ISITEMVALID: {
      HWND owner;
      std::size_t index;
      bool found = FindItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, owner, index);
      // The test of found comes first, as owner is unset otherwise.
      return MRFROMLONG(found && !(MenuOf(owner)->items[index].mi.afAttribute & MIA_DISABLED));
    }
    case MM_ITEMIDFROMPOSITION: {
      SHORT pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
      if (pos < 0 || pos >= static_cast<SHORT>(m->items.size())) return MRFROMSHORT(MIT_ERROR);
      return MRFROMSHORT(m->items[static_cast<std::size_t>(pos)].mi.id);
    }
    case MM_ITEMPOSITIONFROMID: {
      for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].mi.id == SHORT1FROMMP(mp1)) return MRFROMSHORT(i);
      return MRFROMSHORT(MIT_NONE);
    }
    case MM_ENDMENUMODE:
      if (m->Menu()) m->Menu()->hide();
      return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

QMenu* PopupOf(HWND menu) {
  MenuControl* m = MenuOf(menu);
  return m ? m->Menu() : nullptr;
}

// The menu window is made first, so that its handle can own the submenus; each submenu is filled
// before its item is inserted.
HWND CreateMenuFromDef(HWND parent, HWND owner, ULONG id, ULONG style, const PmMenuDef& def) {
  HWND menu =
      WinCreateWindow(parent, WC_MENU, nullptr, style, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr, nullptr);
  if (!menu) return 0;
  for (const PmMenuItemDef& d : def) {
    MENUITEM mi{};
    mi.iPosition = MIT_END;
    mi.afStyle = d.style;
    mi.afAttribute = d.attribute;
    mi.id = d.id;
    // The style bit alone is enough, so an empty submenu still gets a window that can be filled
    // later.
    if (!d.submenu.empty() || (d.style & MIS_SUBMENU)) {
      mi.afStyle |= MIS_SUBMENU;
      mi.hwndSubMenu = CreateMenuFromDef(HWND_OBJECT, menu, d.id, 0, d.submenu);
    }
    // The local record may be passed by address because the send is synchronous and MenuProc
    // copies both record and text.
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(d.text.c_str()));
  }
  return menu;
}

void RegisterMenuClass() {
  WindowClass cls;
  cls.name = ClassKey(WC_MENU);
  cls.proc = MenuProc;
  cls.cbWindowData = 8;
  cls.translateInput = false;
  // The style bit is read once, here. Menus created with style 0, such as submenus, become
  // pop-ups.
  cls.factory = [](Window& w, const CREATESTRUCT& cs) -> std::unique_ptr<Control> {
    return std::make_unique<MenuControl>(w.hwnd, (cs.flStyle & kActionBar) != 0);
  };
  RegisterClass(std::move(cls));
}

}  // namespace pm::internal

using namespace pm::internal;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  const PmMenuDef* def = PmFindMenuResource(hmod, idMenu);
  if (!def) return 0;
  return CreateMenuFromDef(HWND_OBJECT, hwndFrame, idMenu, 0, *def);
}

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG, ULONG) {
  QMenu* menu = PopupOf(hwndMenu);
  if (!menu) return FALSE;
  // Set at each showing, so the command goes to this caller's owner.
  WinSetOwner(hwndMenu, hwndOwner);
  // PM counts y upwards and Qt downwards: on a desktop 1080 high, y 0 becomes 1079.
  POINTL p{x, y};
  WinMapWindowPoints(hwndParent, HWND_DESKTOP, &p, 1);
  // Qt keeps a pop-up on the screen and lets either button or the keyboard choose.
  menu->popup(QPoint(p.x, Desktop().cy - 1 - p.y));
  // popup does not wait, so TRUE says nothing about a choice; that arrives later as WM_COMMAND.
  return TRUE;
}
