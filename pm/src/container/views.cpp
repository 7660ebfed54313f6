#include "views.h"

#include "field_access.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace pm::cnr {

namespace {

// The emphasis a record asks for, over what Qt's own selection model would say. A
// row draws its cursor only when it is not selected: the highlight shows it already,
// and a dotted frame round every cell of a row would be noise.
void ApplyEmphasis(QStyleOptionViewItem* option, const RECORDCORE* rec, bool frameSelected) {
  // Drops what Qt set from its own selection and current index, so a null record ends up with
  // neither state.
  option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  if (!rec) return;
  const bool selected = rec->flRecordAttr & CRA_SELECTED;
  if (selected) option->state |= QStyle::State_Selected;
  // The cursor also needs the widget to hold the keyboard focus; a view without it still shows the
  // selection.
  if ((rec->flRecordAttr & CRA_CURSORED) && (frameSelected || !selected) && option->widget &&
      option->widget->hasFocus())
    option->state |= QStyle::State_HasFocus;
}

QColor LineColour(const QPalette& palette) { return palette.color(QPalette::Mid); }

int Padding() { return 6; }

}  // namespace

void DetailDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  ApplyEmphasis(option, model_.RecordAt(index.row()), false);
  // Has to follow the base call, which derives decorationSize from the icon itself; here the icon
  // gets the model's fixed square.
  option->decorationSize = QSize(model_.IconSize(), model_.IconSize());
  if (!option->icon.isNull()) {
    PFIELDINFO field = model_.FieldAt(index.column());
    if (field && !(field->flData & (CFA_RIGHT | CFA_CENTER)))
      option->decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }
}

void DetailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  // A cell that runs past the end of its view (a half of the split view) is drawn as far
  // as it shows, so that its text ends with an ellipsis there instead of half a letter.
  QStyleOptionViewItem shown(option);
  // With a viewport 300 pixels wide the edge is 299: a cell from 250 to 349 is cut to end at 299,
  // while one starting at 299 or beyond is left alone.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
    const int edge = view->viewport()->rect().right();
    if (shown.rect.left() < edge && shown.rect.right() > edge) shown.rect.setRight(edge);
  }
  QStyledItemDelegate::paint(painter, shown, index);
  // The separator uses the uncut rectangle, so it stays at the column's real right edge, and comes
  // after the base paint, so the highlight does not cover it.
  PFIELDINFO field = model_.FieldAt(index.column());
  if (field && (field->flData & CFA_SEPARATOR)) {
    painter->save();
    painter->setPen(LineColour(option.palette));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }
}

QSize DetailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The height depends on font and icon size, not on the cell's content, which suits the uniform
  // row heights DetailView sets. With a font height of 16 and an icon of 20 it is max(22, 24) =
  // 24.
  const int height = std::max(option.fontMetrics.height() + Padding(), model_.IconSize() + 4);
  return QSize(size.width() + Padding(), height);
}

// The size of one grid cell: the icon, two text lines (the most that paint draws) and three
// paddings. With an icon of 32, an average character width of 7 and a line spacing of 16, that is
// max(44, 112) = 112 wide and 32 + 32 + 18 = 82 high.
QSize IconDelegate::CellSize(const QFont& font) const {
  QFontMetrics metrics(font);
  const int icon = model_.IconSize();
  const int width = std::max(icon + 2 * Padding(), metrics.averageCharWidth() * 16);
  return QSize(width, icon + 2 * metrics.lineSpacing() + 3 * Padding());
}

QSize IconDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return CellSize(option.font);
}

void IconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  PRECORDCORE rec = model_.RecordAt(index.row());
  if (!rec) return;
  QStyleOptionViewItem opt(option);
  // Passing true frames the cursor on a selected record too; here the frame surrounds a single
  // label, not a row of cells.
  ApplyEmphasis(&opt, rec, true);
  const int icon = model_.IconSize();
  const QRect cell = opt.rect;
  painter->save();
  const QPixmap picture = index.data(kIconRole).value<QPixmap>();
  const QRect iconRect(cell.left() + (cell.width() - icon) / 2, cell.top() + Padding(), icon, icon);
  if (!picture.isNull()) painter->drawPixmap(iconRect, picture);

  // The text under the icon: wrapped at word breaks, at most two lines, the last elided.
  const QString text = model_.IconText(rec);
  const QFontMetrics metrics(opt.font);
  const int textWidth = cell.width() - Padding();
  QStringList lines;
  QTextLayout layout(text, opt.font);
  QTextOption wrap(Qt::AlignHCenter);
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrap);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Setting the width is what lays the line out; its text length means nothing before that.
    line.setLineWidth(textWidth);
    // With one line stored, the second takes all the remaining text, not just its own share, so
    // that elidedText can see whether something is left over and end it with an ellipsis.
    if (lines.size() == 1) {
      lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, textWidth);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  // The highlight hugs the text: in a cell 112 wide starting at 0, a widest line of 60 gives a
  // left edge of 26 - 2 = 24 and a width of 64.
  const QRect textRect(cell.left() + (cell.width() - widest) / 2 - 2, iconRect.bottom() + Padding() / 2,
                       widest + 4, static_cast<int>(lines.size()) * metrics.lineSpacing() + 2);
  const bool selected = opt.state & QStyle::State_Selected;
  if (selected) painter->fillRect(textRect, opt.palette.brush(QPalette::Highlight));
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  int y = textRect.top() + 1;
  for (const QString& line : lines) {
    painter->drawText(QRect(cell.left(), y, cell.width(), metrics.lineSpacing()),
                      Qt::AlignHCenter | Qt::AlignTop, line);
    y += metrics.lineSpacing();
  }
  if (opt.state & QStyle::State_HasFocus) {
    painter->setPen(QPen(opt.palette.color(QPalette::Text), 1, Qt::DotLine));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so it is shrunk to stay on the highlight.
    painter->drawRect(textRect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

TitleHeader::TitleHeader(const RecordModel& model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(model) {
  // With sections fixed in place, the titles stay in the model's column order.
  setSectionsClickable(false);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // The base paints the section's background, so the line must be drawn after it.
  QHeaderView::paintSection(painter, rect, logicalIndex);
  PFIELDINFO field = model_.FieldAt(logicalIndex);
  if (!field) return;
  painter->save();
  painter->setPen(LineColour(palette()));
  if (field->flData & CFA_HORZSEPARATOR) painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->restore();
}

namespace {

template <typename View>
void SetUpCommon(View* view) {
  // Selection lives in the records' flags; one kept by Qt as well could disagree with them.
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setDragEnabled(false);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setMouseTracking(false);
}

// Cursor movement shared by both views; `across` is the step of Up and Down.
bool MoveCursor(ViewInput& input, int key, int rows, int across, int page) {
  // False passes the key on to KeyPressed. An empty container must leave here, because the clamp
  // below would otherwise get an upper bound of -1.
  if (rows == 0) return false;
  const int at = input.CursorRow();
  int to = at;
  switch (key) {
    case Qt::Key_Up: to = at < 0 ? 0 : at - across; break;
    case Qt::Key_Down: to = at < 0 ? 0 : at + across; break;
    case Qt::Key_Left:
      // In a single column Left and Right have no record to go to, so they are left for the Qt
      // view.
      if (across == 1) return false;
      to = at < 0 ? 0 : at - 1;
      break;
    case Qt::Key_Right:
      if (across == 1) return false;
      to = at < 0 ? 0 : at + 1;
      break;
    case Qt::Key_PageUp: to = at < 0 ? 0 : at - page; break;
    case Qt::Key_PageDown: to = at < 0 ? 0 : at + page; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = rows - 1; break;
    default: return false;
  }
  // With 10 rows, 4 across and the cursor at 8, Down gives 12 and lands on 9. A key pressed at the
  // edge still counts as used and calls CursorTo with the same row.
  input.CursorTo(std::clamp(to, 0, rows - 1));
  return true;
}

}  // namespace

template <class QtView>
PRECORDCORE RecordView<QtView>::RecordAt(const QModelIndex& index) const {
  return index.isValid() ? model_.RecordAt(index.row()) : nullptr;
}

template <class QtView>
void RecordView<QtView>::mousePressEvent(QMouseEvent* event) {
  // The base class is not called, so Qt does not start a selection or move its current index. A
  // press on empty space is reported too, with a null record and field.
  const QModelIndex index = this->indexAt(event->position().toPoint());
  this->setFocus(Qt::MouseFocusReason);
  input_.Pressed(RecordAt(index), FieldAt(index), event->button());
  event->accept();
}

// The Qt view did not see the press, so the release and the moves are kept from it as well.
template <class QtView>
void RecordView<QtView>::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

template <class QtView>
void RecordView<QtView>::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so Pressed is
// not called for it.
template <class QtView>
void RecordView<QtView>::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = this->indexAt(event->position().toPoint());
    input_.DoubleClicked(RecordAt(index), FieldAt(index));
  }
  event->accept();
}

template <class QtView>
void RecordView<QtView>::keyPressEvent(QKeyEvent* event) {
  // Comes before the key acts, and for keys that nothing uses as well.
  input_.Interrupted();
  const CursorSteps steps = Steps();
  // KeyPressed is asked only when MoveCursor declines. A key used by either does not reach the
  // base class, which would move Qt's own current index.
  if (MoveCursor(input_, event->key(), model_.rowCount(), steps.across, steps.page) ||
      input_.KeyPressed(event->key(), event->modifiers())) {
    menuKeyHandled_ = event->key() == Qt::Key_Menu;
    return event->accept();
  }
  menuKeyHandled_ = false;
  QtView::keyPressEvent(event);
}

// A right click was handled at the press, and the menu key at its key press (a
// platform may follow that press with a context menu event of its own).
template <class QtView>
void RecordView<QtView>::contextMenuEvent(QContextMenuEvent* event) {
  if (menuKeyHandled_) {
    menuKeyHandled_ = false;
    return event->accept();
  }
  // Where no key press came first, the event itself stands in for the menu key and takes the same
  // path.
  if (event->reason() != QContextMenuEvent::Mouse) input_.KeyPressed(Qt::Key_Menu, Qt::NoModifier);
  event->accept();
}

template <class QtView>
void RecordView<QtView>::focusOutEvent(QFocusEvent* event) {
  input_.Interrupted();
  // The base class repaints the viewport, which removes the cursor frame that ApplyEmphasis grants
  // only with the focus.
  QtView::focusOutEvent(event);
}

template <class QtView>
void RecordView<QtView>::changeEvent(QEvent* event) {
  // The widget already has its new state when this event arrives, so only disabling interrupts.
  if (event->type() == QEvent::EnabledChange && !this->isEnabled()) input_.Interrupted();
  QtView::changeEvent(event);
}

// The member bodies above are visible only in this source file, so each Qt view used as a base
// needs its instantiation here.
template class RecordView<QTreeView>;
template class RecordView<QListView>;

DetailView::DetailView(RecordModel& model, ViewInput& input, QWidget* parent)
    : RecordView(model, input, parent) {
  setHeader(new TitleHeader(model, this));
  // A click on a title is the program's to answer (CN_COLUMNTITLE): it may sort by it. Set
  // after setHeader, which makes the titles as clickable as the view's own sorting.
  header()->setSectionsClickable(true);
  setModel(&model);
  setItemDelegate(new DetailDelegate(model, this));
  SetUpCommon(this);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTextElideMode(Qt::ElideRight);
  // A cell cut at the view's edge is drawn to fit it; moved sideways, it is drawn anew
  // rather than shifted with its ellipsis.
  QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
                   static_cast<void (QWidget::*)()>(&QWidget::update));
}

// A null field means column 0; a negative row or column from the model gives an invalid index.
QModelIndex DetailView::IndexOf(const RECORDCORE* rec, const FIELDINFO* field) const {
  const int row = model_.RowOf(rec);
  const int column = field ? model_.ColumnOf(field) : 0;
  return row < 0 || column < 0 ? QModelIndex() : model_.index(row, column);
}

PFIELDINFO DetailView::FieldAt(const QModelIndex& index) const {
  return index.isValid() ? model_.FieldAt(index.column()) : nullptr;
}

void DetailView::KeepBottom(int pixels) {
  keptBottom_ = pixels;
  ApplyKeptBottom();
}

// The tree view keeps its title line in the viewport's top margin and sets all margins
// anew whenever it lays itself out. The room at the bottom goes back in while it does
// (its own layout is then blocked), so that its scroll ranges count without that room.
void DetailView::updateGeometries() {
  RecordView::updateGeometries();
  ApplyKeptBottom();
}

void DetailView::ApplyKeptBottom() {
  // The other three margins are read back and kept: the top one holds the title line, and losing
  // it would put rows under the titles.
  const QMargins margins = viewportMargins();
  if (margins.bottom() != keptBottom_)
    setViewportMargins(margins.left(), margins.top(), margins.right(), keptBottom_);
}

DetailView::CursorSteps DetailView::Steps() const {
  const int rowHeight = std::max(1, sizeHintForRow(0));
  // A page is one row less than fits, so one row stays in sight: a height of 205 with rows of 20
  // gives 10 - 1 = 9. An empty view has no row to measure, and the lower bound of 1 keeps the
  // divisor positive.
  return {1, std::max(1, viewport()->height() / rowHeight - 1)};
}

IconView::IconView(RecordModel& model, ViewInput& input, QWidget* parent)
    : RecordView(model, input, parent), delegate_(new IconDelegate(model, this)) {
  setModel(&model);
  setItemDelegate(delegate_);
  SetUpCommon(this);
  setViewMode(QListView::IconMode);
  // Fixed items that reflow on resizing keep the rows in reading order, which MoveCursor counts on
  // when it adds or subtracts a line's worth of records.
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setSpacing(0);
  UpdateGrid();
}

// The view keeps these sizes as fixed values, so this has to run again after the font or the
// model's icon size changes.
void IconView::UpdateGrid() {
  setGridSize(delegate_->CellSize(font()));
  setIconSize(QSize(model_.IconSize(), model_.IconSize()));
  scheduleDelayedItemsLayout();
}

IconView::CursorSteps IconView::Steps() const {
  const QSize grid = gridSize();
  // Only whole cells count: a viewport of 500 by 300 with cells of 112 by 82 gives 4 across and a
  // page of 4 * 3 = 12. A result of 1 makes MoveCursor decline Left and Right.
  const int across = std::max(1, viewport()->width() / std::max(1, grid.width()));
  return {across, across * std::max(1, viewport()->height() / std::max(1, grid.height()))};
}

}  // namespace pm::cnr
