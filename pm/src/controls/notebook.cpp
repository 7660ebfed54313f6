// WC_NOTEBOOK: pages with major tabs along the top and a status line under each
// page. Every page is identified by a page id and shown by a window of its own,
// which the notebook sizes to the page area; only the top page's window shows.
#include <QPainter>
#include <QLabel>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "controls/control_support.h"
#include "pm/controls.h"

namespace pm::controls {
namespace {

// The gap around the page area; the tab bar is inset by half of it on either side.
constexpr int kMargin = 4;

// One entry per tab. The window is only referred to: the program creates and destroys it, so the
// handle may outlive the window and is looked up before use.
struct Page {
  ULONG id = 0;
  USHORT style = 0;
  std::string tab;
  std::string status;
  HWND window = 0;
};

// Shared by all notebooks, so pages of different notebooks get different ids. It starts at 1
// because 0 stands for "no page" in the results.
ULONG g_nextPageId = 1;

// Paints only the frame around the page area, at the rectangle Relayout() stores in `frame`; tabs
// and status line are child widgets.
class NotebookWidget : public QWidget {
 public:
  QRect frame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = frame;
    opt.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
  }
};

// A long name must not crowd the other tabs off the row: a tab grows only so wide, its
// text cut with an ellipsis, the whole of it in the tab's tooltip.
class PageTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;
  int MaxTabWidth() const { return fontMetrics().averageCharWidth() * 32; }
  // Two average characters are set aside for the tab's own padding. At 7 pixels a character the
  // tab may be 224 wide, and a label over 210 counts as cut.
  bool Elided(const QString& label) const {
    return fontMetrics().horizontalAdvance(label) > MaxTabWidth() - 2 * fontMetrics().averageCharWidth();
  }

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    size.setWidth(std::min(size.width(), MaxTabWidth()));
    return size;
  }
  QSize minimumTabSizeHint(int index) const override {
    QSize size = QTabBar::minimumTabSizeHint(index);
    size.setWidth(std::min(size.width(), MaxTabWidth()));
    return size;
  }
};

// pages_ and the tabs run in parallel: pages_[i] belongs to tab i, and every insertion or removal
// must change both. The tab bar decides which page is on top; top_ only remembers the last one, so
// that TopChanged() can name the page being left.
class NotebookControl : public Control {
 public:
  NotebookControl(Window& w, const CREATESTRUCT&) : hwnd_(w.hwnd) {
    widget_ = new NotebookWidget;
    tabs_ = new PageTabBar(widget_);
    tabs_->setDrawBase(false);
    tabs_->setElideMode(Qt::ElideRight);
    tabs_->setUsesScrollButtons(true);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::TabFocus);
    // The arrow keys scroll the tabs; their scroll buttons are for the mouse only, or Tab
    // would stop on them on its way out of the page.
    for (QToolButton* scroll : tabs_->findChildren<QToolButton*>()) scroll->setFocusPolicy(Qt::NoFocus);
    widget_->setFocusProxy(tabs_);  // the notebook's focus is on its tabs
    pm::internal::TranslateInput(w.hwnd, tabs_);
    status_ = new QLabel(widget_);
    status_->setObjectName(QStringLiteral("statusLine"));
    // Otherwise the label would guess, and show a status text that looks like markup as formatted
    // text.
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(tabs_, &QTabBar::currentChanged, [this](int index) { TopChanged(index); });
  }

  QWidget* Widget() override { return widget_; }
  void StateChanged(Window&) override { Relayout(); }

  // Returns the new page's id, or 0 on failure. With the reference page at 2, BKA_NEXT inserts at
  // 3 and BKA_PREV at 2, pushing the reference to 3. Either one with an unknown reference falls
  // through to the last test and fails before anything is changed.
  ULONG Insert(ULONG ref, USHORT style, USHORT where) {
    int at = static_cast<int>(pages_.size());
    const int r = IndexOf(ref);
    if (where == BKA_FIRST)
      at = 0;
    else if (where == BKA_NEXT && r >= 0)
      at = r + 1;
    else if (where == BKA_PREV && r >= 0)
      at = r;
    else if (where != BKA_LAST)
      return 0;
    Page page;
    page.id = g_nextPageId++;
    page.style = style;
    pages_.insert(pages_.begin() + at, page);
    // The first tab becomes current at once and the tab bar signals it. The page is already in
    // pages_ by then, so TopChanged() can find it, and quiet_ keeps it from sending
    // BKN_PAGESELECTED.
    ++quiet_;
    tabs_->insertTab(at, QString());
    --quiet_;
    top_ = CurrentId();
    Relayout();
    return page.id;
  }

  bool Delete(ULONG id, USHORT range) {
    // With BKA_ALL the id is not looked at, and an empty notebook also counts as success.
    if (range & BKA_ALL) {
      while (!pages_.empty()) Remove(0);
      return true;
    }
    const int i = IndexOf(id);
    if (i < 0) return false;
    Remove(i);
    return true;
  }

  // For pages 11, 12 and 13, BKA_NEXT of 12 gives 13, while BKA_NEXT of 13 and BKA_PREV of 11 give
  // 0, as does either one for an unknown page.
  ULONG Query(ULONG ref, USHORT what) const {
    if (pages_.empty()) return 0;
    const int r = IndexOf(ref);
    switch (what) {
      case BKA_TOP: return CurrentId();
      case BKA_FIRST: return pages_.front().id;
      case BKA_LAST: return pages_.back().id;
      case BKA_NEXT: return r >= 0 && r + 1 < static_cast<int>(pages_.size()) ? pages_[r + 1].id : 0;
      case BKA_PREV: return r > 0 ? pages_[r - 1].id : 0;
      default: return 0;
    }
  }

  // The page itself is counted: from the third of five pages the result is 3. An id of 0 asks for
  // all pages, an unknown one gives 0.
  ULONG Count(ULONG from) const {
    if (!from) return static_cast<ULONG>(pages_.size());
    const int i = IndexOf(from);
    return i < 0 ? 0 : static_cast<ULONG>(pages_.size() - i);
  }

  bool Turn(ULONG id) {
    const int i = IndexOf(id);
    if (i < 0) return false;
    // The rest happens in TopChanged(), through the tab bar's signal. Turning to the page already
    // on top signals nothing, so the owner hears nothing.
    tabs_->setCurrentIndex(i);
    return true;
  }

  bool SetWindow(ULONG id, HWND hwnd) {
    Page* p = Find(id);
    if (!p) return false;
    // Once replaced, the old window is in no page, and Relayout() would no longer hide it.
    if (p->window && p->window != hwnd) WinShowWindow(p->window, FALSE);
    p->window = hwnd;
    // Relayout() places page windows in the notebook's coordinates, so the notebook has to be
    // their parent.
    if (hwnd && WinQueryWindow(hwnd, QW_PARENT) != hwnd_) WinSetParent(hwnd, hwnd_, FALSE);
    // Tab goes from the tabs into the page, not to wherever the page was made.
    if (Window* page = pm::internal::Find(hwnd);
        page && page->widget && page->widget->window() == tabs_->window())
      QWidget::setTabOrder(tabs_, page->widget);
    Relayout();
    return true;
  }
  HWND WindowOf(ULONG id) {
    Page* p = Find(id);
    return p ? p->window : 0;
  }

  bool SetTab(ULONG id, const std::string& text) {
    const int i = IndexOf(id);
    if (i < 0) return false;
    pages_[i].tab = text;
    const QString label = LiteralText(text);
    tabs_->setTabText(i, label);
    // The <qt> tag makes the tooltip rich text, which Qt can wrap; the name is escaped so that a
    // "<" in it stays a character. A label that fits gets an empty tooltip, which removes an
    // earlier one.
    tabs_->setTabToolTip(i, tabs_->Elided(label)
                                ? QStringLiteral("<qt>%1</qt>").arg(pm::internal::ToQt(text).toHtmlEscaped())
                                : QString());
    Relayout();
    return true;
  }
  // The text of a page that is not on top is only stored; ShowStatus() shows it when the page
  // comes up.
  bool SetStatus(ULONG id, const std::string& text) {
    Page* p = Find(id);
    if (!p) return false;
    p->status = text;
    ShowStatus();
    return true;
  }
  QTabBar* Tabs() const { return tabs_; }
  int IndexOfPage(ULONG id) const { return IndexOf(id); }
  // The pointer goes into pages_ and holds only until the next page is inserted or deleted.
  const Page* Get(ULONG id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &pages_[i];
  }

  // The tab bar and the page area follow the notebook's size.
  void Relayout() {
    Window* w = pm::internal::Find(hwnd_);
    if (!w) return;
    const int W = std::max<LONG>(w->cx, 0), H = std::max<LONG>(w->cy, 0);
    const int th = tabs_->count() ? tabs_->sizeHint().height() : 0;
    // The bar takes the whole row: sized to its hint, it took the hint of its last layout,
    // which eliding tabs keep squeezed, and showed scroll arrows beside room to spare.
    tabs_->setGeometry(kMargin / 2, 0, std::max(0, W - kMargin), th);
    const int sh = status_->fontMetrics().height() + 6;
    // The frame starts one pixel inside the tab bar, so that the tabs join it without a gap.
    widget_->frame = QRect(0, std::max(0, th - 1), W, std::max(0, H - th + 1));
    status_->setGeometry(kMargin + 2, H - kMargin - sh, std::max(0, W - 2 * kMargin - 4), sh);
    const QRect page(kMargin, th + kMargin, std::max(0, W - 2 * kMargin),
                     std::max(0, H - th - sh - 2 * kMargin));
    const ULONG top = CurrentId();
    for (const Page& p : pages_) {
      if (!p.window || !pm::internal::Find(p.window)) continue;
      if (p.id != top) {
        WinShowWindow(p.window, FALSE);
        continue;
      }
      // PM counts from the bottom: in the example above y is 200 - (34 + 142) = 24, the status
      // line's height plus the margin.
      const LONG y = H - (page.y() + page.height());
      ULONG fl = SWP_MOVE | SWP_SHOW;
      // Without this style the window keeps its own size, and only its lower left corner is
      // placed.
      if (p.style & BKA_AUTOPAGESIZE) fl |= SWP_SIZE;
      WinSetWindowPos(p.window, HWND_TOP, page.x(), y, page.width(), page.height(), fl);
    }
    ShowStatus();
    widget_->update();
  }

 private:
  int IndexOf(ULONG id) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].id == id) return static_cast<int>(i);
    return -1;
  }
  Page* Find(ULONG id) {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &pages_[i];
  }
  // The tab bar's index is checked against pages_ because the two differ in length for a moment
  // while a page is added or removed.
  ULONG CurrentId() const {
    const int i = tabs_->currentIndex();
    return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[i].id : 0;
  }

  void Remove(int i) {
    // Read before the erase, which destroys the record. The record goes before the tab, so that
    // when removeTab() signals a new current tab, both lists are equally long and the index finds
    // the right page.
    const HWND window = pages_[i].window;
    pages_.erase(pages_.begin() + i);
    tabs_->removeTab(i);  // may turn to another page, and says so
    // The page's window stays the program's to destroy.
    if (window && pm::internal::Find(window)) WinShowWindow(window, FALSE);
    Relayout();
  }

  void ShowStatus() {
    const Page* p = Get(CurrentId());
    // A page without BKA_STATUSTEXTON keeps its text, but the line stays hidden.
    const bool on = p && (p->style & BKA_STATUSTEXTON);
    status_->setText(on ? pm::internal::ToQt(p->status) : QString());
    status_->setVisible(on);
  }

  void TopChanged(int) {
    if (pages_.size() != static_cast<std::size_t>(tabs_->count())) return;  // mid-removal
    const ULONG was = top_, now = CurrentId();
    // Stored before the owner is told: if its handler turns the page again, the nested call
    // compares with the right page.
    top_ = now;
    Relayout();
    // The tab's index can change while the page stays. With page 12 on top behind page 11,
    // removing 11 moves 12 from index 1 to 0, which is no page change for the owner.
    if (quiet_ || was == now) return;
    PAGESELECTNOTIFY n{hwnd_, was, now};
    pm::internal::NotifyOwner(hwnd_, BKN_PAGESELECTED, MPFROMP(&n));
  }

  HWND hwnd_;
  NotebookWidget* widget_;
  PageTabBar* tabs_;
  QLabel* status_;
  std::vector<Page> pages_;
  ULONG top_ = 0;
  int quiet_ = 0;
};

// Without a BOOKTEXT it only returns the length in bytes, so a program can ask first and then
// bring a buffer that fits.
LONG CopyBookText(const std::string& text, MPARAM mp2) {
  auto* bt = static_cast<PBOOKTEXT>(PVOIDFROMMP(mp2));
  if (!bt) return static_cast<LONG>(text.size());
  return CopyOut(text, static_cast<LONG>(bt->textLen), bt->pString);
}

MRESULT EXPENTRY NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  NotebookControl* n = ControlOf<NotebookControl>(hwnd);
  if (!n) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const ULONG id = LONGFROMMP(mp1);
  // Called only for the messages whose mp2 is a string; for others mp2 holds numbers or a handle
  // and must not be read as a pointer.
  auto text = [&] {
    auto* t = static_cast<PCSZ>(PVOIDFROMMP(mp2));
    return std::string(t ? t : "");
  };
  switch (msg) {
    case BKM_INSERTPAGE: return MRFROMLONG(n->Insert(id, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    case BKM_DELETEPAGE: return MRFROMLONG(n->Delete(id, SHORT1FROMMP(mp2)) ? TRUE : FALSE);
    case BKM_QUERYPAGEID: return MRFROMLONG(n->Query(id, SHORT1FROMMP(mp2)));
    case BKM_QUERYPAGECOUNT: return MRFROMLONG(n->Count(id));
    case BKM_TURNTOPAGE: return MRFROMLONG(n->Turn(id) ? TRUE : FALSE);
    case BKM_SETPAGEWINDOWHWND: return MRFROMLONG(n->SetWindow(id, HWNDFROMMP(mp2)) ? TRUE : FALSE);
    case BKM_QUERYPAGEWINDOWHWND: return reinterpret_cast<MRESULT>(n->WindowOf(id));
    case BKM_SETTABTEXT: return MRFROMLONG(n->SetTab(id, text()) ? TRUE : FALSE);
    case BKM_SETSTATUSLINETEXT: return MRFROMLONG(n->SetStatus(id, text()) ? TRUE : FALSE);
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT: {
      const Page* p = n->Get(id);
      if (!p) return MRFROMLONG(0);
      return MRFROMLONG(CopyBookText(msg == BKM_QUERYTABTEXT ? p->tab : p->status, mp2));
    }
    case WM_SIZE: n->Relayout(); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

// Returns null, with *index untouched, if the window has no notebook control. An unknown page
// still returns the tab bar, with *index at -1. The tab bar stays the notebook's own.
QTabBar* NotebookTabBar(HWND hwnd, ULONG pageId, int* index) {
  NotebookControl* n = ControlOf<NotebookControl>(hwnd);
  if (!n) return nullptr;
  if (index) *index = n->IndexOfPage(pageId);
  return n->Tabs();
}

}  // namespace pm::controls

namespace pm::internal {
void RegisterNotebookClass() {
  pm::controls::RegisterControlClass<pm::controls::NotebookControl>(WC_NOTEBOOK, pm::controls::NotebookProc);
}
}  // namespace pm::internal
