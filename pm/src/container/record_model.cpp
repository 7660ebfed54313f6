/*
 * Answers Qt's item-model queries straight from the record store and the column list, but keeps
 * its own row and column counts: those the views have been told of. The store may run ahead of
 * these counts. Appended records are announced together by Flush, while other structural changes
 * go between BeginReset and EndReset, which take the counts anew. Looking up a row by record or a
 * record by row stops at the announced count, so a record waiting for Flush has no row yet.
 */
#include "record_model.h"

#include "field_access.h"
#include "pm/internal/text_bytes.h"

#include <QTimer>

#include <algorithm>

namespace pm::cnr {

QString ShowText(const char* text) { return text ? pm::internal::TextFromBytes(text) : QString(); }

RecordModel::RecordModel(const RecordStore& records, const FieldList& fields, QObject* parent)
    : QAbstractTableModel(parent), records_(records), fields_(fields) {}

void RecordModel::BeginReset() {
  if (resetDepth_++ == 0) beginResetModel();
}

// Resets nest, and just the outermost end publishes the new counts.
void RecordModel::EndReset() {
  if (--resetDepth_ > 0) return;
  published_ = static_cast<int>(records_.Visible().size());
  // At least one column even without detail columns: the icon view reaches its records through
  // column 0.
  columns_ = std::max<int>(1, static_cast<int>(fields_.Count()));
  endResetModel();
}

void RecordModel::NoteAppended() {
  // One queued Flush serves a whole run of appends. Within a reset none is needed, as EndReset
  // counts the new rows itself.
  if (flushQueued_ || resetDepth_ > 0) return;
  flushQueued_ = true;
  QTimer::singleShot(0, this, [this] { Flush(); });
}

void RecordModel::Flush() {
  flushQueued_ = false;
  const int shown = static_cast<int>(records_.Visible().size());
  // A direct call may already have announced the rows by the time the queued one runs.
  if (resetDepth_ > 0 || shown <= published_) return;
  // With 3 rows published and 5 shown, rows 3 to 4 are announced. published_ must change after
  // this call, since rowCount has to give the old count until then.
  beginInsertRows({}, published_, shown - 1);
  published_ = shown;
  endInsertRows();
}

void RecordModel::NoteChanged() {
  if (published_ > 0) emit dataChanged(index(0, 0), index(published_ - 1, columns_ - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

PRECORDCORE RecordModel::RecordAt(int row) const {
  return row >= 0 && row < published_ ? records_.Visible()[static_cast<size_t>(row)] : nullptr;
}

int RecordModel::RowOf(const RECORDCORE* rec) const {
  // Checked first because IndexOf requires an inserted record.
  if (!rec || !records_.IsInserted(rec) || records_.IsHidden(rec)) return -1;
  size_t row = records_.IndexOf(rec);
  // Without a filter the item index is the row. With one, the shown records are still in item
  // order, so a binary search by index finds the row: if items 0, 2 and 5 are shown, item 5 is row
  // 2.
  if (records_.AnyHidden()) {
    const auto& shown = records_.Visible();
    auto it = std::lower_bound(shown.begin(), shown.end(), row,
                               [this](PRECORDCORE r, size_t i) { return records_.IndexOf(r) < i; });
    row = static_cast<size_t>(it - shown.begin());
  }
  return row < static_cast<size_t>(published_) ? static_cast<int>(row) : -1;
}

PFIELDINFO RecordModel::FieldAt(int column) const {
  // Both bounds matter: columns_ is 1 when there are no fields at all, and column 0 then yields
  // nullptr.
  return column >= 0 && static_cast<size_t>(column) < fields_.Count() && column < columns_
             ? fields_.Order()[static_cast<size_t>(column)]
             : nullptr;
}

int RecordModel::ColumnOf(const FIELDINFO* field) const { return fields_.IndexOf(field); }

int RecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : published_; }

int RecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QString RecordModel::IconText(const RECORDCORE* rec) const { return ShowText(rec->pszIcon); }

QPixmap RecordModel::Icon(HPOINTER icon) const {
  return icon && icons_ ? icons_(icon, iconSize_) : QPixmap();
}

static Qt::Alignment AlignmentOf(ULONG fl) {
  // CFA_RIGHT wins when CFA_CENTER is set too.
  Qt::Alignment h = (fl & CFA_RIGHT) ? Qt::AlignRight : (fl & CFA_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
  return h | Qt::AlignVCenter;
}

namespace {
QString FirstLine(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Cutting at either character handles "\r\n" as well: "ab\r\ncd" becomes "ab …".
    if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) {
      text.truncate(i);
      text += QStringLiteral(" \u2026");
      break;
    }
  }
  return text;
}
}  // namespace

QVariant RecordModel::data(const QModelIndex& index, int role) const {
  PRECORDCORE rec = RecordAt(index.row());
  if (!rec) return {};
  // These roles depend on the record alone and are answered before the column lookup, so they work
  // with no detail columns.
  switch (role) {
    case kRecordRole: return QVariant::fromValue(static_cast<void*>(rec));
    case kIconTextRole: return IconText(rec);
    case kIconRole: {
      HPOINTER icon = iconSize_ <= 16 && rec->hptrMiniIcon ? rec->hptrMiniIcon : rec->hptrIcon;
      return Icon(icon);
    }
    default: break;
  }
  PFIELDINFO field = FieldAt(index.column());
  if (!field) return {};
  switch (role) {
    case Qt::DisplayRole:
      // A row is one line: a text of several shows its first, marked as going on; the
      // tip shows it whole.
      if (field->flData & CFA_STRING) return FirstLine(ShowText(FieldText(rec, field)));
      return {};
    case Qt::ToolTipRole:
      if (field->flData & CFA_STRING) return ShowText(FieldText(rec, field));
      return {};
    case Qt::DecorationRole:
      if (field->flData & CFA_BITMAPORICON) {
        HPOINTER icon = FieldIcon(rec, field);
        // The record's own icon column shows its small icon when it has one.
        if (iconSize_ <= 16 && field->offStruct == offsetof(RECORDCORE, hptrIcon) && rec->hptrMiniIcon)
          icon = rec->hptrMiniIcon;
        return Icon(icon);
      }
      return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(field->flData));
    default: return {};
  }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  PFIELDINFO field = FieldAt(section);
  if (!field) return {};
  // pTitleData is read as text only under CFA_STRING. The title's flags are in flTitle, apart from
  // the flData of the cells.
  if (role == Qt::DisplayRole && (field->flTitle & CFA_STRING))
    return ShowText(static_cast<const char*>(field->pTitleData));
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(field->flTitle));
  return {};
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
  // Selection lives in the records' emphasis flags, not in Qt's selection model.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace pm::cnr
