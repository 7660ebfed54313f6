/*
 * Carries out a container's CM_ messages on a table of records and a table of fields, and shows
 * both through one Qt model in a pair of detail halves or in an icon view. Requests enter through
 * the message dispatcher; handlers for presses, double clicks, keys and typed letters turn user
 * input into selection, edits and CN_ notices sent through a callback. Sorting, filtering and
 * removal stand between the model's reset calls, so the views do not read a half-changed table.
 * Layout runs from ApplyView through ApplyColumns to FitColumns and FitHorizontalBars. One
 * in-place editor is shared by all ways of editing, and steps that would move or remove what it
 * lies over close it first.
 */
#include "container_control.h"

#include "field_access.h"
#include "in_place_editor.h"
#include "pm/internal/qt_wipe.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace pm::cnr {

namespace {

constexpr int kMiniIcon = 16;
constexpr int kIcon = 32;
// Limit in pixels for a column whose width is measured from its contents; a width the owner gives
// in cxWidth is not cut by it.
constexpr int kWidestAutoColumn = 400;

// The order member of an insert holds either a record's address or a CMA_ code in its place. This
// turns the code into a value to compare with that member; it is not an address and must not be
// dereferenced.
PRECORDCORE Placement(ULONG where) { return reinterpret_cast<PRECORDCORE>(static_cast<uintptr_t>(where)); }
PFIELDINFO FieldPlacement(ULONG where) { return reinterpret_cast<PFIELDINFO>(static_cast<uintptr_t>(where)); }

MRESULT FromPointer(const void* p) { return reinterpret_cast<MRESULT>(const_cast<void*>(p)); }
// Widening through intptr_t keeps the sign, so the -1 with which the removal messages report
// failure is still -1 in a pointer-sized result.
MRESULT FromLong(long v) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(v)); }

}  // namespace

// Builds both presentations at once and lets ApplyView choose one at the end; they share the
// model, so switching views copies no data. Each connected lambda that captures this has context_
// as its receiver, so that destroying context_ cuts them all in one step.
Container::Container(QWidget* parent, ULONG style, Notify notify)
    : context_(std::make_unique<QObject>()),
      model_(std::make_unique<RecordModel>(records_, fields_)),
      widget_(new QWidget(parent)),
      notify_(std::move(notify)),
      style_(style) {
  stack_ = new QStackedLayout(widget_);
  stack_->setContentsMargins(0, 0, 0, 0);
  split_ = new QSplitter(Qt::Horizontal);
  split_->setChildrenCollapsible(false);
  split_->setHandleWidth(5);
  left_ = new DetailView(*model_, *this, split_);
  right_ = new DetailView(*model_, *this, split_);
  split_->addWidget(left_);
  split_->addWidget(right_);
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  // The left half's bar is hidden but still has a value, through which the two halves follow each
  // other.
  left_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both halves of the split view scroll together.
  QObject::connect(left_->verticalScrollBar(), &QScrollBar::valueChanged, right_->verticalScrollBar(),
                   &QScrollBar::setValue);
  // The two connections do not chase each other: a scroll bar signals only a value that really
  // changed, so the echo ends there.
  QObject::connect(right_->verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(),
                   &QScrollBar::setValue);
  // Keeps the dragged position, so that the next ApplyColumns puts the bar back there instead of
  // working one out from the column widths.
  QObject::connect(split_, &QSplitter::splitterMoved, context_.get(), [this] {
    if (left_->isVisible()) info_.xVertSplitbar = left_->width();
  });
  for (DetailView* half : {left_, right_}) {
    // FitColumns leaves a field in userSized_ alone from then on, until RemoveFields takes the
    // field out of the set.
    QObject::connect(half->header(), &QHeaderView::sectionResized, context_.get(),
                     [this](int column, int, int) {
                       // Only a width the user dragged is kept; the views resize sections themselves too.
                       if (!fitting_ && (QApplication::mouseButtons() & Qt::LeftButton))
                         if (PFIELDINFO field = model_->FieldAt(column)) userSized_.insert(field);
                     });
    QObject::connect(half->header(), &QHeaderView::sectionClicked, context_.get(), [this](int column) {
      if (PFIELDINFO field = model_->FieldAt(column)) Notice(CN_COLUMNTITLE, field);
    });
    // The range changes with the widths of the columns and of the half, which is when the need for
    // a bar has to be judged again.
    QObject::connect(half->horizontalScrollBar(), &QScrollBar::rangeChanged, context_.get(),
                     [this] { FitHorizontalBars(); });
  }
  icons_ = new IconView(*model_, *this, nullptr);
  // The toolkit's own scroll bar menu is foreign to the program and would run a modal loop.
  for (QAbstractScrollArea* view :
       {static_cast<QAbstractScrollArea*>(left_), static_cast<QAbstractScrollArea*>(right_),
        static_cast<QAbstractScrollArea*>(icons_)})
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
      bar->setContextMenuPolicy(Qt::NoContextMenu);
  // Both were made without a parent; adding them to the layout makes them children of widget_,
  // which then deletes them.
  stack_->addWidget(split_);
  stack_->addWidget(icons_);
  // Runs between a click on an already selected record and the edit it opens, leaving time for a
  // double click to cancel it.
  editTimer_ = std::make_unique<QTimer>();
  editTimer_->setSingleShot(true);
  QObject::connect(editTimer_.get(), &QTimer::timeout, context_.get(), [this] {
    // The member is cleared only after the test, because SlowClickMayEdit reads it.
    PRECORDCORE rec = slowClickRecord_;
    if (SlowClickMayEdit()) BeginEdit(rec, slowClickField_);
    slowClickRecord_ = nullptr;
  });
  // Records that arrive while the views are not looking get their columns fitted
  // once they are shown.
  QObject::connect(model_.get(), &QAbstractItemModel::rowsInserted, context_.get(), [this] { FitColumns(); });
  QObject::connect(model_.get(), &QAbstractItemModel::modelReset, context_.get(), [this] { FitColumns(); });
  info_.cb = sizeof(CNRINFO);
  info_.flWindowAttr = CV_ICON;
  // A negative position means that none was chosen: ApplyColumns then puts the bar right behind
  // the columns of the left half.
  info_.xVertSplitbar = -1;
  ApplyView();
}

// The order counts: the editor goes while the views it lies over still exist, then the callbacks
// are cut, including a queued request to end an edit, and last the views let go of the model.
Container::~Container() {
  editor_.reset();
  context_.reset();  // no more callbacks into this
  // The views may outlive this a little (a window's widget goes later, from Qt's loop);
  // they must not read the records after they are gone.
  left_->setModel(nullptr);
  right_->setModel(nullptr);
  icons_->setModel(nullptr);
}

// A null result may be a proper answer, such as no next record, so handled alone tells the caller
// whether the message was one of the container's.
MRESULT Container::Message(ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled) {
  *handled = true;
  const auto u1 = reinterpret_cast<uintptr_t>(mp1);
  const auto u2 = reinterpret_cast<uintptr_t>(mp2);
  // mp2 often packs two 16-bit values, a count or command below and flags above: 0x00020001 gives
  // low2 = 1 and high2 = 2.
  const auto low2 = static_cast<USHORT>(u2 & 0xFFFF);
  const auto high2 = static_cast<USHORT>((u2 >> 16) & 0xFFFF);
  switch (msg) {
    case CM_ALLOCRECORD: {
      const ULONG extra = static_cast<ULONG>(u1);
      if (extra > (1UL << 24)) return nullptr;  // nothing asks for 16 MB per record
      return FromPointer(records_.Allocate(extra, low2));
    }
    case CM_INSERTRECORD:
      return InsertRecord(static_cast<PRECORDCORE>(mp1), static_cast<const RECORDINSERT*>(mp2));
    case CM_REMOVERECORD: return RemoveRecord(static_cast<PRECORDCORE const*>(mp1), low2, high2);
    case CM_FREERECORD:
      // A count without an array would make Free read through null, so it is refused; with a count
      // of 0 the pointer does not matter.
      if (!mp1 && low2) return FromLong(FALSE);
      return FromLong(records_.Free(static_cast<PRECORDCORE const*>(mp1), low2) ? TRUE : FALSE);
    case CM_QUERYRECORD: return QueryRecord(static_cast<const RECORDCORE*>(mp1), low2);
    case CM_SETSORTARROW: {
      // Without a field the column is -1, which hides the arrow. Both headers are set because the
      // column may be shown in either half.
      const int column = mp1 ? model_->ColumnOf(static_cast<const FIELDINFO*>(mp1)) : -1;
      for (DetailView* half : {left_, right_}) {
        half->header()->setSortIndicatorShown(column >= 0);
        half->header()->setSortIndicator(column, mp2 ? Qt::AscendingOrder : Qt::DescendingOrder);
      }
      return FromLong(TRUE);
    }
    case CM_QUERYRECORDEMPHASIS: {
      const auto* after = static_cast<const RECORDCORE*>(mp1);
      // Null makes the search begin at the front; a real record makes it go on behind that record,
      // so an owner can walk through all matches by passing back the last answer.
      if (after == Placement(CMA_FIRST)) after = nullptr;
      return FromPointer(records_.FindEmphasis(after, low2));
    }
    // The false at the end marks the program's own change, for which the owner gets no
    // CN_EMPHASIS.
    case CM_SETRECORDEMPHASIS: return SetEmphasis(static_cast<PRECORDCORE>(mp1), low2 != 0, high2, false);
    case CM_INVALIDATERECORD: return InvalidateRecords(static_cast<PRECORDCORE const*>(mp1), low2);
    case CM_SETCNRINFO: return SetInfo(static_cast<const CNRINFO*>(mp1), static_cast<ULONG>(u2));
    case CM_QUERYCNRINFO: return QueryInfo(static_cast<CNRINFO*>(mp1), low2);
    case CM_ARRANGE:
      // Nothing to do in the detail view: ApplyView updates the grid anyway when the icon view
      // comes back.
      if (!IsDetail()) icons_->UpdateGrid();
      return FromLong(TRUE);
    case CM_ALLOCDETAILFIELDINFO: return FromPointer(fields_.Allocate(static_cast<USHORT>(u1 & 0xFFFF)));
    case CM_INSERTDETAILFIELDINFO:
      return InsertFields(static_cast<PFIELDINFO>(mp1), static_cast<const FIELDINFOINSERT*>(mp2));
    case CM_QUERYDETAILFIELDINFO: return QueryField(static_cast<const FIELDINFO*>(mp1), low2);
    case CM_INVALIDATEDETAILFIELDINFO:
      // The owner has changed its FIELDINFO structures in place, so flags and widths are read
      // again before the views are told.
      ApplyColumns();
      model_->NoteChanged();
      return FromLong(TRUE);
    case CM_REMOVEDETAILFIELDINFO: return RemoveFields(static_cast<PFIELDINFO const*>(mp1), low2, high2);
    case CM_FREEDETAILFIELDINFO:
      if (!mp1 && low2) return FromLong(FALSE);
      return FromLong(fields_.Free(static_cast<PFIELDINFO const*>(mp1), low2) ? TRUE : FALSE);
    case CM_SORTRECORD: {
      if (!mp1) return FromLong(FALSE);
      // The edit must end before the reset begins, since ending it calls the owner and touches the
      // model itself. The cursored record may have another row afterwards, hence the scrolling at
      // the end.
      EndEdit(true);
      model_->BeginReset();
      records_.Sort(reinterpret_cast<PFNCNRSORT>(mp1), mp2);
      model_->EndReset();
      ScrollToCursor();
      return FromLong(TRUE);
    }
    case CM_FILTER: {
      EndEdit(true);
      model_->BeginReset();
      // A null function is passed on to Filter, whereas a sort without a function is refused
      // above.
      records_.Filter(reinterpret_cast<PFNCNRFILTER>(mp1), mp2);
      model_->EndReset();
      ScrollToCursor();
      return FromLong(TRUE);
    }
    case CM_OPENEDIT: {
      const auto* data = static_cast<const CNREDITDATA*>(mp1);
      // CanEdit reads the record's attributes, so membership in the table is asked first; the
      // pointer comes from outside and may no longer be a record.
      if (!data || !records_.IsInserted(data->pRecord) || !CanEdit(data->pRecord, data->pFieldInfo))
        return FromLong(FALSE);
      BeginEdit(data->pRecord, data->pFieldInfo);
      // BeginEdit can still give up, for example when the owner removes the record during
      // CN_BEGINEDIT, so the answer depends on whether an editor is there.
      return FromLong(editor_ ? TRUE : FALSE);
    }
    case CM_CLOSEEDIT: EndEdit(true); return FromLong(TRUE);
    case CM_QUERYRECORDRECT:
      return FromLong(QueryRecordRect(static_cast<PRECTL>(mp1), static_cast<const QUERYRECORDRECT*>(mp2)));
    default: *handled = false; return nullptr;
  }
}

// Takes a chain of cRecordsInsert records linked through preccNextRecord and returns the new
// total, or 0 when nothing was inserted. The chain must be at least as long as the count, since
// the loop below follows it.
MRESULT Container::InsertRecord(PRECORDCORE first, const RECORDINSERT* insert) {
  if (!first || !insert || insert->cRecordsInsert == 0) return FromLong(0);
  PRECORDCORE order = insert->pRecordOrder;
  const bool atEnd = order == Placement(CMA_END);
  const bool atFront = order == Placement(CMA_FIRST);
  PRECORDCORE after = atEnd || atFront ? nullptr : order;
  if (!atEnd && !atFront && !records_.IsInserted(after)) return FromLong(0);
  // Behind the last record the existing rows keep their numbers and the model need only hear of
  // new ones; any other place shifts rows and takes a full reset.
  const bool append = atEnd || after == records_.Last();
  if (!append) model_->BeginReset();
  const bool ok = records_.Insert(first, insert->cRecordsInsert, after, atFront);
  if (ok) {
    // One selected record at most: a record that arrives selected (copied whole from
    // another) keeps the selection only when nothing else has it.
    PRECORDCORE rec = first;
    // If A, B and C arrive selected and nothing else is, A and B each find a later selected record
    // and lose the flag, while C finds only itself and keeps it.
    for (ULONG i = 0; i < insert->cRecordsInsert; ++i, rec = rec->preccNextRecord) {
      for (ULONG flag : {CRA_SELECTED, CRA_CURSORED}) {
        if (!(rec->flRecordAttr & flag)) continue;
        // The new record is already in the table and may be the first one found, so the search
        // steps past it before deciding that another record holds the flag.
        PRECORDCORE other = flag == CRA_CURSORED ? records_.Cursored() : records_.FindEmphasis(nullptr, flag);
        while (other == rec) other = records_.FindEmphasis(other, flag);
        if (other)
          rec->flRecordAttr &= ~flag;
        else if (flag == CRA_CURSORED)
          records_.AdoptCursor(rec);
      }
    }
  }
  if (!append) model_->EndReset();
  if (!ok) return FromLong(0);
  if (append) {
    // Without fInvalidateRecord the rows are only noted, which suits an owner that inserts in many
    // steps; InvalidateRecords and CellWidget flush the model before they look up a row.
    if (insert->fInvalidateRecord)
      model_->Flush();
    else
      model_->NoteAppended();
  }
  if (insert->fInvalidateRecord) Repaint();
  return FromLong(static_cast<long>(records_.Count()));
}

// A count of 0 means every record, and CMA_FREE also frees what was removed. Returns how many
// records are left, or -1 when the request is refused.
MRESULT Container::RemoveRecord(PRECORDCORE const* recs, USHORT count, USHORT flags) {
  std::vector<PRECORDCORE> all;
  if (count == 0) {
    // A copy of the order, because removal changes the table's own list while this one is still
    // being read.
    all = records_.Order();
    recs = all.data();
    // The count has 16 bits: 65,535 records still fit, and from 65,536 on the branch below removes
    // everything with the full size instead of the cut one.
    count = static_cast<USHORT>(std::min<size_t>(all.size(), 0xFFFF));
    if (all.size() > 0xFFFF) {
      // More than a count can say: take everything in one go.
      EndEdit(false);
      model_->BeginReset();
      records_.Remove(all.data(), all.size());
      if (flags & CMA_FREE) records_.Free(all.data(), all.size());
      model_->EndReset();
      return FromLong(0);
    }
  } else if (!recs) {
    return FromLong(-1);
  }
  // Every pointer is checked before the editor or the table is touched, so a single foreign record
  // refuses the whole call and leaves things as they were.
  for (USHORT i = 0; i < count; ++i)
    if (!records_.IsInserted(recs[i])) return FromLong(-1);
  // Dropped rather than committed, since the record that would take the text is leaving.
  if (editor_ && std::find(recs, recs + count, editData_.pRecord) != recs + count) EndEdit(false);
  // The record that had the cursor hands it on to the one that takes its place.
  PRECORDCORE cursored = Cursored();
  // The row has to be noted now, as the record has none once it is removed.
  int cursorRow = -1;
  if (cursored && std::find(recs, recs + count, cursored) != recs + count)
    cursorRow = model_->RowOf(cursored);
  model_->BeginReset();
  const bool ok = records_.Remove(recs, count);
  // Removed records may live on with the owner and be inserted again; they must not bring an old
  // selection or cursor back with them.
  for (USHORT i = 0; ok && i < count; ++i)
    recs[i]->flRecordAttr &= ~(CRA_SELECTED | CRA_CURSORED | CRA_SOURCE);
  model_->EndReset();
  if (!ok) return FromLong(-1);
  // Has to happen before the records are freed, or the timer would later look at a record that is
  // gone.
  if (slowClickRecord_ && !records_.IsInserted(slowClickRecord_)) slowClickRecord_ = nullptr;
  if (flags & CMA_FREE) {
    std::vector<PRECORDCORE> gone(recs, recs + count);
    records_.Free(gone.data(), gone.size());
  }
  if (cursorRow >= 0 && model_->rowCount() > 0) {
    // With row 4 of ten removed, the record that was in row 5 now has row 4 and gets the cursor;
    // with row 9 removed, min(9, 8) picks the new last row.
    PRECORDCORE next = model_->RecordAt(std::min(cursorRow, model_->rowCount() - 1));
    // Set in the table directly and not through SetEmphasis, so the owner gets no CN_EMPHASIS for
    // it.
    records_.SetEmphasis(next, true, CRA_SELECTED | CRA_CURSORED, true, nullptr);
  }
  Repaint();
  return FromLong(static_cast<long>(records_.Count()));
}

MRESULT Container::QueryRecord(const RECORDCORE* base, USHORT command) const {
  switch (command) {
    case CMA_FIRST: return FromPointer(records_.First());
    case CMA_LAST: return FromPointer(records_.Last());
    case CMA_NEXT: return FromPointer(records_.Next(base));
    case CMA_PREV: return FromPointer(records_.Prev(base));
    default: return nullptr;
  }
}

// Serves both the program's message and the user's clicks and keys. Only the user's changes are
// reported to the owner, with one CN_EMPHASIS for each changed record.
MRESULT Container::SetEmphasis(PRECORDCORE rec, bool on, ULONG mask, bool fromUser) {
  std::vector<PRECORDCORE> changed;
  if (!records_.SetEmphasis(rec, on, mask, true, &changed)) return FromLong(FALSE);
  // Null and 0 stand for all records: when the program changes the emphasis, a waiting slow click
  // is cancelled and an open edit dropped.
  if (!fromUser && !changed.empty()) RecordsChanged(nullptr, 0);
  if (on && (mask & CRA_CURSORED)) ScrollToCursor();
  Repaint();
  if (fromUser) {
    // The notices come last, so an owner that queries the container from its handler finds
    // selection and scrolling already settled.
    for (PRECORDCORE r : changed) {
      NOTIFYRECORDEMPHASIS note{hwnd_, r, mask};
      Notice(CN_EMPHASIS, &note);
    }
  }
  return FromLong(TRUE);
}

MRESULT Container::InvalidateRecords(PRECORDCORE const* recs, USHORT count) {
  // The owner may have rewritten these records, so an edit that started from the old text is given
  // up before anything is redrawn.
  RecordsChanged(recs, recs ? count : 0);
  // Rows that were only noted must be known to the views before indexes are made for them.
  model_->Flush();
  if (!recs || count == 0) {
    model_->NoteChanged();
    FitColumns();
  } else {
    // Only the named rows are redrawn and the column widths stay; the widths are fitted again only
    // when all records are invalidated. A record without a row is passed over.
    for (USHORT i = 0; i < count; ++i) {
      const int row = model_->RowOf(recs[i]);
      if (row >= 0)
        emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    }
  }
  Repaint();
  return FromLong(TRUE);
}

// Only the members named in mask are taken over, so the caller need not fill in the rest of the
// structure.
MRESULT Container::SetInfo(const CNRINFO* info, ULONG mask) {
  if (!info) return FromLong(FALSE);
  if (mask & CMA_FLWINDOWATTR) info_.flWindowAttr = info->flWindowAttr;
  if (mask & CMA_PFIELDINFOLAST) info_.pFieldInfoLast = info->pFieldInfoLast;
  if (mask & CMA_XVERTSPLITBAR) info_.xVertSplitbar = info->xVertSplitbar;
  if (mask & CMA_LINESPACING) info_.cyLineSpacing = info->cyLineSpacing;
  // The pointer is kept, not a copy of the title, and QueryInfo hands the same pointer out again.
  if (mask & CMA_CNRTITLE) info_.pszCnrTitle = info->pszCnrTitle;
  if (mask & (CMA_FLWINDOWATTR | CMA_LINESPACING)) ApplyView();
  if (mask & (CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR)) ApplyColumns();
  return FromLong(TRUE);
}

MRESULT Container::QueryInfo(CNRINFO* info, USHORT size) const {
  if (!info) return FromLong(0);
  CNRINFO now = info_;
  now.cRecords = static_cast<ULONG>(records_.Count());
  now.cFields = static_cast<ULONG>(fields_.Count());
  // While the left half is in sight its real width is reported, which can differ from the position
  // last set.
  if (left_->isVisible()) now.xVertSplitbar = left_->width();
  // A caller with a shorter structure gets only its leading part; the return value says how many
  // bytes were written.
  const size_t bytes = std::min<size_t>(size, sizeof(CNRINFO));
  std::memcpy(info, &now, bytes);
  return FromLong(static_cast<long>(bytes));
}

MRESULT Container::InsertFields(PFIELDINFO first, const FIELDINFOINSERT* insert) {
  if (!first || !insert || insert->cFieldInfoInsert == 0) return FromLong(0);
  PFIELDINFO order = insert->pFieldInfoOrder;
  const bool atEnd = order == FieldPlacement(CMA_END);
  const bool atFront = order == FieldPlacement(CMA_FIRST);
  PFIELDINFO after = atEnd || atFront ? nullptr : order;
  if (after && !fields_.IsInserted(after)) return FromLong(0);
  // Committed before the reset, because the editor lies over a column whose number and place may
  // change.
  EndEdit(true);
  model_->BeginReset();
  const bool ok = fields_.Insert(first, insert->cFieldInfoInsert, after, atFront);
  model_->EndReset();
  if (!ok) return FromLong(0);
  // After the reset, since the columns have new numbers and each half must be told again which of
  // them to hide.
  ApplyColumns();
  return FromLong(static_cast<long>(fields_.Count()));
}

MRESULT Container::RemoveFields(PFIELDINFO const* fields, USHORT count, USHORT flags) {
  std::vector<PFIELDINFO> all;
  if (count == 0) {
    all = fields_.Order();
    fields = all.data();
    count = static_cast<USHORT>(all.size());
  } else if (!fields) {
    return FromLong(-1);
  }
  EndEdit(true);
  std::vector<PFIELDINFO> gone(fields, fields + count);
  model_->BeginReset();
  const bool ok = fields_.Remove(gone.data(), gone.size());
  model_->EndReset();
  if (!ok) return FromLong(-1);
  // No pointer to a removed field may stay behind, as CMA_FREE can free it below. If the last
  // column of the left half goes, the split closes and the right half shows all columns.
  for (PFIELDINFO f : gone) {
    userSized_.erase(f);
    if (info_.pFieldInfoLast == f) info_.pFieldInfoLast = nullptr;
    if (lastField_ == f) lastField_ = nullptr;
    // Clearing the record is enough to disarm the timer, since SlowClickMayEdit refuses a null
    // record.
    if (slowClickField_ == f) slowClickRecord_ = nullptr;
  }
  if (flags & CMA_FREE) fields_.Free(gone.data(), gone.size());
  ApplyColumns();
  return FromLong(static_cast<long>(fields_.Count()));
}

MRESULT Container::QueryField(const FIELDINFO* base, USHORT command) const {
  const auto& order = fields_.Order();
  if (order.empty()) return nullptr;
  switch (command) {
    case CMA_FIRST: return FromPointer(order.front());
    case CMA_LAST: return FromPointer(order.back());
    case CMA_NEXT:
    case CMA_PREV: {
      const int at = fields_.IndexOf(base);
      if (at < 0) return nullptr;
      // With three columns, CMA_NEXT from index 2 gives 3 and CMA_PREV from index 0 gives -1; both
      // are out of range and answer null, which ends an owner's walk.
      const int to = command == CMA_NEXT ? at + 1 : at - 1;
      return to >= 0 && to < static_cast<int>(order.size()) ? FromPointer(order[static_cast<size_t>(to)])
                                                            : nullptr;
    }
    default: return nullptr;
  }
}

void Container::ApplyView() {
  const bool detail = IsDetail();
  const int size = (info_.flWindowAttr & CV_MINI) ? kMiniIcon : kIcon;
  model_->SetIconSize(size);
  const bool titles = info_.flWindowAttr & CA_DETAILSVIEWTITLES;
  left_->header()->setVisible(titles);
  right_->header()->setVisible(titles);
  // The editor is a child of the view that may be about to disappear, so it is closed before the
  // stack changes.
  EndEdit(true);
  if (detail) {
    stack_->setCurrentWidget(split_);
    // The right half is shown with or without a split, so it is the one that takes the focus.
    widget_->setFocusProxy(right_);
    if (detailIconSize_ != size) {
      // Row heights follow the icon size, which the icon view may have changed meanwhile.
      detailIconSize_ = size;
      left_->doItemsLayout();
      right_->doItemsLayout();
    }
    ApplyColumns();
  } else {
    stack_->setCurrentWidget(icons_);
    widget_->setFocusProxy(icons_);
    icons_->UpdateGrid();
  }
  ScrollToCursor();
}

// Both halves hold every column of the model and differ only in what they hide. With four visible
// columns and pFieldInfoLast at index 1, the left half shows 0 and 1 and the right half 2 and 3.
// Without it split is -1: the left half is hidden and the right one shows them all.
void Container::ApplyColumns() {
  const int split = info_.pFieldInfoLast ? fields_.IndexOf(info_.pFieldInfoLast) : -1;
  const int columns = model_->columnCount();
  for (int c = 0; c < columns; ++c) {
    PFIELDINFO field = model_->FieldAt(c);
    const bool shown = field && !(field->flData & CFA_INVISIBLE);
    left_->setColumnHidden(c, !shown || split < 0 || c > split);
    right_->setColumnHidden(c, !shown || (split >= 0 && c <= split));
  }
  const bool splitShown = split >= 0;
  left_->setVisible(splitShown);
  // Widths come before the split position, which may be summed from them below.
  FitColumns();
  FitHorizontalBars();
  if (splitShown) {
    int bar = info_.xVertSplitbar;
    // No position was chosen: shown left columns of 120 and 80 pixels put the bar at 200.
    if (bar < 0) {
      bar = 0;
      for (int c = 0; c <= split; ++c)
        if (!left_->isColumnHidden(c)) bar += left_->columnWidth(c);
    }
    // Leaves the right half some room even before the widget has its real size: with a bar at 200
    // and a splitter only 100 wide, total is 300 and the right half is given 300 - 200 - 5 = 95.
    const int total = std::max(split_->width(), bar + 100);
    split_->setSizes({bar, total - bar - split_->handleWidth()});
  }
}

// A half of the split view shows a horizontal scroll bar only while it has more columns
// than room; the other half keeps as much free under its rows, so that the rows stay level.
void Container::FitHorizontalBars() {
  // The changes below alter the scroll ranges, whose signal leads straight back here; the flag
  // stops that recursion.
  if (fittingBars_) return;
  fittingBars_ = true;
  // A bar that comes or goes changes the room the other way at most once more.
  for (int round = 0; round < 4; ++round) {
    // isHidden asks about the half alone; isVisible would also be false while the whole container
    // is not on screen yet.
    const bool split = !left_->isHidden();
    const auto policy = [split](const DetailView* half) {
      if (!split) return Qt::ScrollBarAsNeeded;
      return half->horizontalScrollBar()->maximum() > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    const Qt::ScrollBarPolicy leftPolicy = policy(left_), rightPolicy = policy(right_);
    if (left_->horizontalScrollBarPolicy() != leftPolicy ||
        right_->horizontalScrollBarPolicy() != rightPolicy) {
      left_->setHorizontalScrollBarPolicy(leftPolicy);
      right_->setHorizontalScrollBarPolicy(rightPolicy);
      // Bars that come or go change the viewport heights, so those are measured only in a round
      // where the policies already fit. The limit of four rounds ends a pair that would keep
      // switching.
      continue;
    }
    // The heights the halves' rows would have without the room kept free.
    const int taller = split ? (left_->viewport()->height() + left_->KeptBottom()) -
                                   (right_->viewport()->height() + right_->KeptBottom())
                             : 0;
    // If the left viewport is 300 high and the right one, above its bar, 284, taller is 16 and the
    // left half keeps 16 free. Adding KeptBottom to each height takes out what an earlier round
    // reserved.
    const int leftBottom = std::max(taller, 0), rightBottom = std::max(-taller, 0);
    if (left_->KeptBottom() == leftBottom && right_->KeptBottom() == rightBottom) break;
    left_->KeepBottom(leftBottom);
    right_->KeepBottom(rightBottom);
  }
  fittingBars_ = false;
}

void Container::FitColumns() {
  if (!IsDetail()) return;
  // Keeps the widths set below from being taken for a user's drag, even if the left button is down
  // at the moment.
  fitting_ = true;
  const int rows = model_->rowCount();
  for (int c = 0; c < model_->columnCount(); ++c) {
    PFIELDINFO field = model_->FieldAt(c);
    if (!field || userSized_.count(field)) continue;
    // Measured in the half that shows the column, but set in both, so that a column keeps its
    // width when the split moves past it.
    DetailView* view = left_->isColumnHidden(c) ? right_ : left_;
    int width = static_cast<int>(field->cxWidth);
    if (width <= 0) {
      // The title and the rows in sight (or the first screenful): enough to show what
      // a person sees without a pass over every record.
      width = view->header()->sectionSizeHint(c);
      QStyleOptionViewItem option;
      option.initFrom(view);
      option.font = view->font();
      option.fontMetrics = view->fontMetrics();
      const QModelIndex top = view->indexAt(QPoint(1, 1));
      const int from = top.isValid() ? top.row() : 0;
      // At 15 pixels a line, a viewport 600 high samples 42 rows; one 300 high would give 22 and
      // is raised to 40.
      const int sample =
          std::max(40, view->viewport()->height() / std::max(1, view->fontMetrics().height()) + 2);
      for (int r = from; r < std::min(rows, from + sample); ++r)
        width = std::max(width, view->itemDelegate()->sizeHint(option, model_->index(r, c)).width());
      // Eight pixels of air, then the limit: 395 becomes 403 and is cut to 400.
      width = std::min(width + 8, kWidestAutoColumn);
    }
    left_->setColumnWidth(c, width);
    right_->setColumnWidth(c, width);
  }
  fitting_ = false;
}

void Container::Repaint() {
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(left_), static_cast<QAbstractItemView*>(right_),
        static_cast<QAbstractItemView*>(icons_)})
    if (view->isVisible()) view->viewport()->update();
}

void Container::ScrollToCursor() {
  PRECORDCORE rec = Cursored();
  const int row = model_->RowOf(rec);
  // No row means no cursor or a record that has no place in the views; then the view stays where
  // it is.
  if (row < 0) return;
  if (IsDetail()) {
    // A column the right half shows: it carries the vertical scrolling for both.
    int column = 0;
    while (column + 1 < model_->columnCount() && right_->isColumnHidden(column)) ++column;
    right_->scrollTo(model_->index(row, column), QAbstractItemView::EnsureVisible);
  } else {
    icons_->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
  }
}

PRECORDCORE Container::Cursored() const { return records_.Cursored(); }

int Container::CursorRow() const {
  PRECORDCORE rec = Cursored();
  // Without a cursor the first selected record serves, so typing still searches from where the
  // user sees a selection.
  if (!rec) rec = records_.FindEmphasis(nullptr, CRA_SELECTED);
  return model_->RowOf(rec);
}

// Counts as the user's action, so the owner hears of it through CN_EMPHASIS.
void Container::SelectAndCursor(PRECORDCORE rec) {
  SetEmphasis(rec, true, CRA_SELECTED | CRA_CURSORED, true);
}

void Container::CursorTo(int row) {
  if (PRECORDCORE rec = model_->RecordAt(row)) SelectAndCursor(rec);
}

void Container::Notice(USHORT code, PVOID data) {
  if (notify_) notify_(code, data);
}

void Container::Pressed(PRECORDCORE rec, PFIELDINFO field, Qt::MouseButton button) {
  // Taken before the edit ends, because ending it may give the focus to a view. A click that only
  // closes the editor thus does not count as a slow click.
  const bool hadFocus = QApplication::focusWidget() &&
                        (QApplication::focusWidget() == left_ || QApplication::focusWidget() == right_ ||
                         QApplication::focusWidget() == icons_);
  if (editor_) EndEdit(true);
  CancelSlowClick();
  if (button == Qt::LeftButton) {
    if (!rec) return;
    // Read before the selection is set, or every click would look like one on a selected record.
    const bool wasSelected = rec->flRecordAttr & CRA_SELECTED;
    // Remembered for F2, which edits the column last clicked.
    lastField_ = field;
    SelectAndCursor(rec);
    // A second, slow click on the selected record edits the cell under the pointer.
    if (wasSelected && hadFocus && CanEdit(rec, IsDetail() ? field : nullptr)) {
      slowClickRecord_ = rec;
      slowClickField_ = IsDetail() ? field : nullptr;
      // Waits past the double-click time: with an interval of 400 ms the edit opens after 450 ms,
      // unless a double click cancels it first.
      editTimer_->start(QApplication::doubleClickInterval() + 50);
    }
  } else if (button == Qt::RightButton) {
    // The menu acts on the selected record, so the record it opens over becomes it.
    if (rec) SelectAndCursor(rec);
    // Over empty space the record is null and the notice still goes out, so the owner can offer a
    // menu for the container itself.
    ContextMenu(rec, false);
  }
}

void Container::DoubleClicked(PRECORDCORE rec, PFIELDINFO field) {
  // Otherwise the edit from the first click would open over whatever the owner does on CN_ENTER.
  CancelSlowClick();
  if (!rec) return;
  NOTIFYRECORDENTER note{hwnd_, FALSE, rec, IsDetail() ? field : nullptr};
  Notice(CN_ENTER, &note);
}

void Container::ContextMenu(PRECORDCORE rec, bool) { Notice(CN_CONTEXTMENU, rec); }

// Returns true when the key is used up here, also when there was nothing to act on; false leaves
// it to the caller.
bool Container::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
  PRECORDCORE rec = Cursored();
  if (!rec) rec = records_.FindEmphasis(nullptr, CRA_SELECTED);
  // A record that the filter hides may still have the cursor, but keys must not act on something
  // the user cannot see.
  if (rec && records_.IsHidden(rec)) rec = nullptr;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      CancelSlowClick();
      if (!rec) return true;
      NOTIFYRECORDENTER note{hwnd_, TRUE, rec, nullptr};
      Notice(CN_ENTER, &note);
      return true;
    }
    case Qt::Key_F2:
      if (rec) {
        PFIELDINFO field = EditFieldFor(rec);
        // A null field means the icon text in the icon view, but in the detail view it means that
        // no column can be edited; the test keeps the two apart.
        if ((field || !IsDetail()) && CanEdit(rec, field)) BeginEdit(rec, field);
      }
      return true;
    case Qt::Key_Escape:
      if (!editor_) return false;
      EndEdit(false);
      return true;
    case Qt::Key_Menu: ContextMenu(rec, true); return true;
    case Qt::Key_F10:
      if (!(modifiers & Qt::ShiftModifier)) return false;
      ContextMenu(rec, true);
      return true;
    default: return false;
  }
}

void Container::Search(const QString& typed) {
  // Letters within the keyboard interval add up to one search; a new one starts at the
  // record after the cursor, a longer one at the cursor itself.
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const bool more = now - typedAt_ <= QApplication::keyboardInputInterval() && !typed_.isEmpty();
  typedAt_ = now;
  typed_ = more ? typed_ + typed : typed;
  const int rows = model_->rowCount();
  if (rows == 0 || typed_.isEmpty()) return;
  // With the cursor in row 4, a first letter searches from row 5 and a following one from row 4,
  // so the record found for "a" can also match "ab". Without a cursor both cases begin at row 0.
  const int at = std::max(CursorRow(), more ? 0 : -1);
  const int start = more ? at : at + 1;
  for (int i = 0; i < rows; ++i) {
    // Wraps past the end, so every row is tried once; for a new search the cursor's own row comes
    // last.
    const int row = (start + i) % rows;
    if (model_->IconText(model_->RecordAt(row)).startsWith(typed_, Qt::CaseInsensitive)) {
      CursorTo(row);
      return;
    }
  }
}

bool Container::CanEdit(const RECORDCORE* rec, const FIELDINFO* field) const {
  if (style_ & CCS_READONLY) return false;
  if (!rec || (rec->flRecordAttr & CRA_RECORDREADONLY)) return false;
  if (!field) return true;  // the icon text
  // A column qualifies only when it is in the table, holds a string, is neither read-only nor
  // invisible, and has a place in this record where its text pointer is kept.
  return fields_.IsInserted(field) && (field->flData & CFA_STRING) &&
         !(field->flData & (CFA_FIREADONLY | CFA_INVISIBLE)) &&
         FieldTextSlot(const_cast<PRECORDCORE>(rec), field);
}

// F2 edits the column last clicked (nothing when that one is read-only), else the
// record's icon text where a column shows it, else the first column that can be edited.
PFIELDINFO Container::EditFieldFor(const RECORDCORE* rec) const {
  if (!IsDetail()) return nullptr;
  if (lastField_ && fields_.IsInserted(lastField_)) return lastField_;
  // offStruct says which part of the record a column shows, so this offset marks the one that
  // shows the icon text.
  for (PFIELDINFO f : fields_.Order())
    if (f->offStruct == offsetof(RECORDCORE, pszIcon) && CanEdit(rec, f)) return f;
  for (PFIELDINFO f : fields_.Order())
    if (CanEdit(rec, f)) return f;
  return nullptr;
}

// Scrolls the record's cell into sight and returns the viewport it lies in, with rect in that
// viewport's coordinates, or null when the record has no row. The rectangle is read after
// scrolling, which moves it.
QWidget* Container::CellWidget(const RECORDCORE* rec, const FIELDINFO* field, QRect* rect) {
  model_->Flush();
  const int row = model_->RowOf(rec);
  if (row < 0) return nullptr;
  if (!IsDetail()) {
    const QModelIndex index = model_->index(row, 0);
    icons_->scrollTo(index);
    *rect = icons_->visualRect(index);
    return icons_->viewport();
  }
  // Without a field the first column that either half shows stands for the record, or column 0 if
  // all are hidden.
  int column = field ? fields_.IndexOf(field) : -1;
  if (column < 0) {
    for (int c = 0; c < model_->columnCount() && column < 0; ++c)
      if (!right_->isColumnHidden(c) || !left_->isColumnHidden(c)) column = c;
    if (column < 0) column = 0;
  }
  DetailView* view = left_->isVisible() && !left_->isColumnHidden(column) ? left_ : right_;
  const QModelIndex index = model_->index(row, column);
  view->scrollTo(index);
  *rect = view->visualRect(index);
  return view->viewport();
}

BOOL Container::QueryRecordRect(PRECTL out, const QUERYRECORDRECT* query) {
  // Finding the rectangle goes through CellWidget, so a successful query also scrolls the record
  // into sight.
  if (!out || !query || !query->pRecord || records_.IsHidden(query->pRecord)) return FALSE;
  QRect cell;
  QWidget* over = CellWidget(query->pRecord, nullptr, &cell);
  if (!over) return FALSE;
  QRect r(over->mapTo(widget_, cell.topLeft()), cell.size());
  // The record's row across both halves of the detail view; its icon and text in the icon view.
  if (IsDetail()) r = QRect(0, r.top(), widget_->width(), r.height());
  out->xLeft = r.left();
  out->xRight = r.right() + 1;
  // Turns Qt's downward y into PM's upward one: in a widget 200 high, a row at 30 with height 20
  // gets yTop 170 and yBottom 150. The 1 added to right and bottom makes up for Qt naming the last
  // pixel inside.
  out->yTop = widget_->height() - r.top();
  out->yBottom = widget_->height() - (r.bottom() + 1);
  return TRUE;
}

void Container::CancelSlowClick() {
  editTimer_->stop();
  slowClickRecord_ = nullptr;
}

// Only while nothing came between the click and now: the record is still the selected one
// and the container still has the focus in a window that takes input.
bool Container::SlowClickMayEdit() const {
  if (!slowClickRecord_ || !records_.IsInserted(slowClickRecord_) ||
      !(slowClickRecord_->flRecordAttr & CRA_SELECTED))
    return false;
  // A dialog or menu opened since the click means the user has gone on to something else.
  if (!widget_->isEnabled() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
    return false;
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == left_ || focus == right_ || focus == icons_) && focus->isVisible();
}

void Container::RecordsChanged(PRECORDCORE const* recs, size_t count) {
  const auto among = [recs, count](const RECORDCORE* rec) {
    // A count of 0 matches any record, so callers can say that everything changed without listing
    // it.
    return rec && (count == 0 || std::find(recs, recs + count, rec) != recs + count);
  };
  if (among(slowClickRecord_)) CancelSlowClick();
  if (editor_ && among(editData_.pRecord)) EndEdit(false);
}

void Container::BeginEdit(PRECORDCORE rec, PFIELDINFO field) {
  EndEdit(true);
  // Asked again here, because committing the earlier edit ran the owner's code, which may have
  // changed what can be edited.
  if (!CanEdit(rec, field)) return;
  // The address of the record's text pointer rather than the text, so the owner can put a larger
  // buffer there when the edit ends.
  PSZ* slot = field ? FieldTextSlot(rec, field) : &rec->pszIcon;
  // The size counts the terminating zero: "abc" gives 4, and a record without text gives 1.
  editData_ = CNREDITDATA{sizeof(CNREDITDATA),
                          hwnd_,
                          rec,
                          field,
                          slot,
                          static_cast<ULONG>((*slot ? std::strlen(*slot) : 0) + 1),
                          0};
  Notice(CN_BEGINEDIT, &editData_);
  if (!records_.IsInserted(rec)) return;  // the owner took it away
  QRect cell;
  QWidget* over = CellWidget(rec, field, &cell);
  if (!over) return;
  if (!IsDetail()) {
    // Over the text under the icon.
    const int icon = model_->IconSize();
    // Moves the top edge down past the icon and shortens the cell by as much: 38 pixels with an
    // icon of 32.
    cell = QRect(cell.left(), cell.top() + icon + 6, cell.width(), cell.height() - icon - 6);
  }
  // Read after CN_BEGINEDIT, so a text the owner changes in its handler is the one that gets
  // edited.
  const QString text = ShowText(*slot);
  const QRect place = InPlaceEditor::Place(over->fontMetrics(), cell, text, over->width());
  QPlainTextEdit* edit = nullptr;
  // The factory works in the container's coordinates, while place is in the viewport's. If it
  // gives no editor, a plain one is made here and marked as owned.
  if (editorFactory_) edit = editorFactory_(text, QRect(over->mapTo(widget_, place.topLeft()), place.size()));
  const bool owned = !edit;
  if (owned) {
    edit = new QPlainTextEdit(over);
    edit->setGeometry(place);
  }
  // The request to finish comes from the editor itself, and EndEdit destroys it, so the work waits
  // until control is back in the event loop. With context_ as receiver, the call is dropped if the
  // container goes first.
  editor_ = std::make_unique<InPlaceEditor>(edit, owned, text, [this](bool commit) {
    QTimer::singleShot(0, context_.get(), [this, commit] { EndEdit(commit); });
  });
}

void Container::EndEdit(bool commit) {
  // The owner's handlers may send messages that lead back here while the notices are going out;
  // ending_ makes those calls return at once.
  if (!editor_ || ending_) return;
  ending_ = true;
  CNREDITDATA data = editData_;
  // An edit that changed nothing tells nothing: the record keeps its bytes exactly,
  // also those the editor could only show with a fallback.
  if (commit && !editor_->Changed()) commit = false;
  // A cancelled or unchanged edit skips this block, so the owner gets neither CN_REALLOCPSZ nor
  // CN_ENDEDIT for it.
  if (commit && records_.IsInserted(data.pRecord)) {
    QByteArray text = editor_->Text();
    // The byte array keeps a zero behind its text, so copying cbText bytes brings the terminator
    // along: 4 for "abc". Unless the owner answers TRUE, nothing is copied.
    data.cbText = static_cast<ULONG>(text.size()) + 1;
    // An owner that answers TRUE has made room for the new text where the old one was.
    if (notify_ && notify_(CN_REALLOCPSZ, &data) && data.ppszText && *data.ppszText)
      std::memcpy(*data.ppszText, text.constData(), data.cbText);
    pm::internal::WipeUnshared(text);  // it may be a password
    // The editor is still there, as CID_MLE, while the owner reads it.
    Notice(CN_ENDEDIT, &data);
  }
  // Asked before the editor is destroyed, as the focus goes with it; the view then gets the focus
  // back only if the editor had it.
  const bool hadFocus = editor_->Edit() && editor_->Edit()->hasFocus();
  editor_.reset();
  ending_ = false;
  if (editorClosed_) editorClosed_();
  model_->NoteChanged();
  FitColumns();
  Repaint();
  if (hadFocus) (IsDetail() ? static_cast<QWidget*>(right_) : icons_)->setFocus(Qt::OtherFocusReason);
}

}  // namespace pm::cnr
