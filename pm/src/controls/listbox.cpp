// WC_LISTBOX: a list of texts, one or more selected. With LS_OWNERDRAW the owner
// measures the items (WM_MEASUREITEM) and draws them (WM_DRAWITEM) into a
// presentation space over the list's own painter.
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include "controls/control_support.h"
#include "pm/controls.h"

namespace pm::controls {
namespace {

// The item's text as the program gave it, byte for byte, beside the Qt string that is shown.
// Sorting, lengths and text queries read these bytes, so their answers do not depend on a round
// trip through ToQt.
constexpr int kBytesRole = Qt::UserRole + 1;

class ListBoxControl;

// As in PM, a person cannot leave a single-selection list without a selection: a
// control-click or control-space on the selected item, or a click below the items,
// keeps it. The program may still clear it (LM_SELECTITEM).
class ListWidget : public QListWidget {
 protected:
  // Qt asks this what a mouse or key event should do to the selection, so the rule binds the
  // user's input alone. Select() works on the items directly and does not pass through here.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (selectionMode() != QAbstractItemView::SingleSelection) return flags;
    if (!index.isValid() || (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
      return QItemSelectionModel::NoUpdate;
    return flags;
  }
};

// Hands Qt's questions about an item, how high it is and how it looks, to the ListBoxControl,
// which puts them to the owner as messages.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(ListBoxControl* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ListBoxControl* list_;
};

// Stands between ListBoxProc, which turns LM_ messages into calls here, and the Qt list, whose
// signals go back to the owner as LN_ notifications. The item's bytes and its shown text are two
// copies that Insert() and SetText() must write together.
class ListBoxControl : public Control {
 public:
  ListBoxControl(Window& w, const CREATESTRUCT& cs) : hwnd_(w.hwnd) {
    list_ = new ListWidget;
    list_->setSelectionMode((cs.flStyle & LS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
    // Lets the view take one item's size for all of them, which fits ItemHeight() keeping a single
    // height for the whole list.
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy((cs.flStyle & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    // setItemDelegate() takes no ownership; the list as parent is what deletes the delegate.
    if (cs.flStyle & LS_OWNERDRAW) list_->setItemDelegate(new OwnerDrawDelegate(this, list_));
    // In a Qt scroll area the mouse events arrive at the viewport, not at the list widget around
    // it.
    pm::internal::TranslateInput(w.hwnd, list_->viewport());
    // Fires for a selection the program makes through Select() as well as for the user's. Only
    // Clear() holds the notification back, through quiet_.
    QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] {
      if (!quiet_) pm::internal::NotifyOwner(hwnd_, LN_SELECT, MPFROMHWND(hwnd_));
    });
    QObject::connect(list_, &QListWidget::itemActivated,
                     [this] { pm::internal::NotifyOwner(hwnd_, LN_ENTER, MPFROMHWND(hwnd_)); });
  }

  QWidget* Widget() override { return list_; }

  HWND Handle() const { return hwnd_; }
  int Count() const { return list_->count(); }
  bool Valid(int i) const { return i >= 0 && i < list_->count(); }

  // Returns the position the item got. A position from 0 to the count is used as given; apart from
  // LIT_SORTASCENDING, any other value appends.
  int Insert(int where, const std::string& text) {
    auto* item = new QListWidgetItem(pm::internal::ToQt(text));
    item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    int at = where;
    // Stops at the first item greater than the new text, so the list must already be in order.
    // Inserting "b" into "a", "b", "c" passes the equal "b" and gives 2; into "c", "a" it stops at
    // once and gives 0. Capitals sort before small letters.
    if (where == LIT_SORTASCENDING) {
      at = 0;
      while (at < list_->count() && TextOf(at) <= text) ++at;  // byte order, stable
    } else if (where < 0 || where > list_->count()) {
      at = list_->count();
    }
    list_->insertItem(at, item);
    return at;
  }
  // Returns how many items are left; a bad index removes nothing and returns the unchanged count.
  // takeItem() hands the item back to the caller, hence the delete.
  int Delete(int i) {
    if (Valid(i)) delete list_->takeItem(i);
    return list_->count();
  }
  void Clear() {
    quiet_ = true;
    list_->clear();
    quiet_ = false;
  }
  // Does not check the index: item() gives null for a bad one, so callers test Valid() or stay
  // below the count first.
  std::string TextOf(int i) const {
    QByteArray b = list_->item(i)->data(kBytesRole).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  // The item keeps its place even in a list filled with LIT_SORTASCENDING. The index must be
  // valid, as for TextOf().
  void SetText(int i, const std::string& text) {
    QListWidgetItem* item = list_->item(i);
    item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    item->setText(pm::internal::ToQt(text));
  }
  bool Select(int i, bool on) {
    if (i == LIT_NONE && !on) {
      list_->clearSelection();
      return true;
    }
    if (!Valid(i)) return false;
    if (on) {
      // With a single selection the current row moves along, so the arrow keys go on from the item
      // the program chose. With multiple selection the current row stays where it is.
      if (list_->selectionMode() == QAbstractItemView::SingleSelection) list_->setCurrentRow(i);
      list_->item(i)->setSelected(true);
      list_->scrollToItem(list_->item(i));
    } else {
      list_->item(i)->setSelected(false);
    }
    return true;
  }
  // The first selected item after `after` (LIT_FIRST: from the start), or LIT_NONE.
  int Selection(int after) const {
    // The search begins behind `after`, never at it: with items 1 and 4 selected, Selection(1)
    // returns 4 and Selection(4) returns LIT_NONE. To learn about item 0 the caller must pass a
    // negative value.
    for (int i = after < 0 ? 0 : after + 1; i < list_->count(); ++i)
      if (list_->item(i)->isSelected()) return i;
    return LIT_NONE;
  }
  void SetTop(int i) {
    if (Valid(i)) list_->scrollToItem(list_->item(i), QAbstractItemView::PositionAtTop);
  }
  // Zero or less forgets the height, so the layout started here makes ItemHeight() ask the owner
  // again. Only OwnerDrawDelegate reads the value.
  void SetItemHeight(int h) {
    itemHeight_ = h;
    list_->doItemsLayout();
  }

  // The height set by the program comes first, then the owner's answer for item 0, then the font's
  // height plus 2, so a 16 pixel font gives 18. The result is kept for all items until
  // SetItemHeight() changes it.
  int ItemHeight(const QStyleOptionViewItem& option) {
    if (itemHeight_ <= 0) {
      Window* w = pm::internal::Find(hwnd_);
      MRESULT r =
          w && w->owner ? WinSendMsg(w->owner, WM_MEASUREITEM, MPFROMSHORT(w->id), MPFROMSHORT(0)) : nullptr;
      itemHeight_ = SHORT1FROMMR(r);
      if (itemHeight_ <= 0) itemHeight_ = option.fontMetrics.height() + 2;
    }
    return itemHeight_;
  }

  // The owner draws item `index`; false when it leaves the drawing to the list.
  bool OwnerDraws(QPainter* painter, const QStyleOptionViewItem& option, int index) {
    Window* w = pm::internal::Find(hwnd_);
    if (!w || !w->owner) return false;
    const LONG height = list_->viewport()->height();
    const QRect r = option.rect;
    OWNERITEM item{};
    item.hwnd = hwnd_;
    // Qt counts y down from the top, PM up from the bottom, and QRect's right and bottom are
    // inclusive where RECTL's right and top are not. In a viewport 100 high, an item at y 20 and
    // 18 high has bottom() 37, so it runs from 62 to 80.
    item.rclItem = RECTL{r.left(), height - r.bottom() - 1, r.right() + 1, height - r.top()};
    item.idItem = index;
    item.fsState = (option.state & QStyle::State_Selected) ? TRUE : FALSE;
    item.fsStateOld = FALSE;
    painter->save();
    painter->setClipRect(r, Qt::IntersectClip);  // the owner draws this item only
    item.hps = pm::internal::CreatePaintPS(hwnd_, painter, height);
    // The owner may write into item during this call; the state fields are read again below.
    MRESULT drawn = WinSendMsg(w->owner, WM_DRAWITEM, MPFROMSHORT(w->id), MPFROMP(&item));
    pm::internal::DestroyPaintPS(item.hps);
    painter->restore();
    if (!drawn) return false;
    // An owner that shows the selection itself says so by making the two states equal. If they
    // still differ on a selected item, the list highlights it.
    if (item.fsState && item.fsState != item.fsStateOld) {
      // Left to the list: the selection highlight over the owner's drawing.
      painter->save();
      // Exclusive-or with white flips every colour bit: black text on white turns into white text
      // on black.
      painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter->fillRect(r, Qt::white);
      painter->restore();
    }
    return true;
  }

 private:
  HWND hwnd_;
  QListWidget* list_;
  int itemHeight_ = 0;
  bool quiet_ = false;
};

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  if (!list_->OwnerDraws(painter, option, index.row())) QStyledItemDelegate::paint(painter, option, index);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  // The width stays the one Qt works out from the text; the owner decides the height only.
  s.setHeight(list_->ItemHeight(option));
  return s;
}

MRESULT EXPENTRY ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ListBoxControl* l = ControlOf<ListBoxControl>(hwnd);
  if (!l) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // The cast to signed keeps the negative LIT_ values: 0xFFFF must become -1, not item 65535.
  const int index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  switch (msg) {
    case LM_QUERYITEMCOUNT: return MRFROMSHORT(l->Count());
    case LM_INSERTITEM: {
      auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      return MRFROMSHORT(l->Insert(index, text ? text : ""));
    }
    case LM_DELETEITEM: return MRFROMSHORT(l->Delete(index));
    case LM_DELETEALL: l->Clear(); return MRFROMLONG(TRUE);
    case LM_SELECTITEM: return MRFROMLONG(l->Select(index, SHORT1FROMMP(mp2) != 0) ? TRUE : FALSE);
    case LM_QUERYSELECTION: return MRFROMSHORT(l->Selection(index));
    case LM_SETITEMTEXT: {
      if (!l->Valid(index)) return MRFROMLONG(FALSE);
      auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      l->SetText(index, text ? text : "");
      return MRFROMLONG(TRUE);
    }
    case LM_QUERYITEMTEXTLENGTH:
      return l->Valid(index) ? MRFROMSHORT(l->TextOf(index).size()) : MRFROMSHORT(LIT_NONE);
    case LM_QUERYITEMTEXT:
      if (!l->Valid(index)) return MRFROMSHORT(0);
      // The buffer's size travels in the upper half of mp1, beside the index.
      return MRFROMSHORT(CopyOut(l->TextOf(index), SHORT2FROMMP(mp1), static_cast<PCH>(PVOIDFROMMP(mp2))));
    case LM_SETTOPINDEX: l->SetTop(index); return MRFROMLONG(TRUE);
    case LM_SETITEMHEIGHT: l->SetItemHeight(static_cast<int>(LONGFROMMP(mp1))); return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace
}  // namespace pm::controls

namespace pm::internal {
void RegisterListBoxClass() {
  pm::controls::RegisterControlClass<pm::controls::ListBoxControl>(WC_LISTBOX, pm::controls::ListBoxProc);
}
}  // namespace pm::internal
