// The Qt views that show a container's model: the detail view (a half of the split
// detail view, or the whole of it) and the icon view. They paint emphasis from the
// records' flags and hand mouse and keyboard input to the container.
#pragma once

#include "record_model.h"

#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace pm::cnr {

// What the views report; the container turns it into emphasis and notifications.
class ViewInput {
 public:
  virtual ~ViewInput() = default;
  // rec and field are what lies under the pointer (either may be none).
  virtual void Pressed(PRECORDCORE rec, PFIELDINFO field, Qt::MouseButton button) = 0;
  virtual void DoubleClicked(PRECORDCORE rec, PFIELDINFO field) = 0;
  virtual void ContextMenu(PRECORDCORE rec, bool fromKeyboard) = 0;
  // The shown row of the cursored record, -1 when none; moving the cursor selects too.
  virtual int CursorRow() const = 0;
  virtual void CursorTo(int row) = 0;
  // Keys other than cursor movement; true when used.
  virtual bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) = 0;
  // Typed letters: the cursor goes to the next record whose icon text begins with them.
  virtual void Search(const QString& typed) = 0;
  // Something other than a click reached the view (a key, the focus going, the window
  // disabled): a second click's edit that is still to come is off.
  virtual void Interrupted() = 0;
};

class DetailDelegate : public QStyledItemDelegate {
 public:
  explicit DetailDelegate(const RecordModel& model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  const RecordModel& model_;
};

class IconDelegate : public QStyledItemDelegate {
 public:
  explicit IconDelegate(const RecordModel& model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize CellSize(const QFont& font) const;

 private:
  const RecordModel& model_;
};

// Column titles, with the line under a title that asks for one.
class TitleHeader : public QHeaderView {
 public:
  TitleHeader(const RecordModel& model, QWidget* parent);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  const RecordModel& model_;
};

// What both views do with the mouse and the keys: the container decides, and the Qt view's
// own handling runs only for the keys the container leaves (scrolling across, say).
template <class QtView>
class RecordView : public QtView {
 public:
  RecordView(RecordModel& model, ViewInput& input, QWidget* parent)
      : QtView(parent), model_(model), input_(input) {}
  void keyboardSearch(const QString& search) override { input_.Search(search); }

 protected:
  // How far the cursor keys go: Up and Down move by across records, Page Up and Down by page.
  struct CursorSteps {
    int across, page;
  };
  virtual CursorSteps Steps() const = 0;
  // The field under the index; none where the view shows no columns.
  virtual PFIELDINFO FieldAt(const QModelIndex&) const { return nullptr; }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

  RecordModel& model_;
  ViewInput& input_;

 private:
  PRECORDCORE RecordAt(const QModelIndex& index) const;
  bool menuKeyHandled_ = false;
};

class DetailView : public RecordView<QTreeView> {
 public:
  DetailView(RecordModel& model, ViewInput& input, QWidget* parent);
  QModelIndex IndexOf(const RECORDCORE* rec, const FIELDINFO* field) const;
  // Room kept free under the rows, where the other half shows its horizontal scroll bar.
  void KeepBottom(int pixels);
  int KeptBottom() const { return keptBottom_; }

 protected:
  CursorSteps Steps() const override;
  PFIELDINFO FieldAt(const QModelIndex& index) const override;
  void updateGeometries() override;

 private:
  void ApplyKeptBottom();
  int keptBottom_ = 0;
};

class IconView : public RecordView<QListView> {
 public:
  IconView(RecordModel& model, ViewInput& input, QWidget* parent);
  void UpdateGrid();

 protected:
  CursorSteps Steps() const override;

 private:
  IconDelegate* delegate_;
};

}  // namespace pm::cnr
