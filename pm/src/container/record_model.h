// The Qt item model over one container's shown records and its columns. Rows are the
// records the filter shows, in item order; columns are the inserted detail columns.
// Every text and icon is read from the record when a view asks for it.
#pragma once

#include "field_list.h"
#include "record_store.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <functional>

namespace pm::cnr {

// Turns an icon handle into a picture of the given size; a null pixmap for none.
using IconSource = std::function<QPixmap(HPOINTER icon, int size)>;

enum Role {
  kRecordRole = Qt::UserRole + 1,  // the RECORDCORE pointer, as void*
  kIconTextRole,                   // the record's icon text (icon view)
  kIconRole,                       // the record's icon at the current icon size
};

class RecordModel : public QAbstractTableModel {
 public:
  RecordModel(const RecordStore& records, const FieldList& fields, QObject* parent = nullptr);

  void SetIconSource(IconSource source) { icons_ = std::move(source); }
  void SetIconSize(int size) { iconSize_ = size; }
  int IconSize() const { return iconSize_; }

  // Structural changes other than appending: around the change to the store.
  void BeginReset();
  void EndReset();
  // Records were appended at the end of the shown rows; they appear at the next Flush,
  // which also runs from the event loop by itself.
  void NoteAppended();
  void Flush();
  // Contents changed in place: repaint, sizes may differ.
  void NoteChanged();

  PRECORDCORE RecordAt(int row) const;
  int RowOf(const RECORDCORE* rec) const;  // -1 when not shown
  PFIELDINFO FieldAt(int column) const;
  int ColumnOf(const FIELDINFO* field) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QString IconText(const RECORDCORE* rec) const;
  QPixmap Icon(HPOINTER icon) const;

 private:
  const RecordStore& records_;
  const FieldList& fields_;
  IconSource icons_;
  int iconSize_ = 16;
  int published_ = 0;  // rows the views know of
  int columns_ = 1;
  int resetDepth_ = 0;
  bool flushQueued_ = false;
};

// The text of a record's bytes as the desktop shows it (UTF-8, with a fallback for
// bytes that are not).
QString ShowText(const char* text);

}  // namespace pm::cnr
