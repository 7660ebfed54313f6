// One container control: its records and columns, its views, and the CM_ messages.
// The window procedure (container_window.cpp) owns one of these per window and
// forwards the messages; notifications leave through `Notify`.
#pragma once

#include "field_list.h"
#include "record_model.h"
#include "record_store.h"
#include "views.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <set>

class QPlainTextEdit;
class QSplitter;
class QStackedLayout;
class QWidget;
class QAbstractItemView;

namespace pm::cnr {

class InPlaceEditor;

class Container : public ViewInput {
 public:
  // code is a CN_ code, data its notification block; the result is the owner's answer.
  using Notify = std::function<MRESULT(USHORT code, PVOID data)>;
  // Makes the in-place editor's widget at a place in the container's widget, with the
  // text to edit; nullptr for an editor of the container's own.
  using EditorFactory = std::function<QPlainTextEdit*(const QString& text, const QRect& place)>;

  // The widget belongs to the window: the window layer deletes it after this.
  Container(QWidget* parent, ULONG style, Notify notify);
  ~Container() override;

  QWidget* Widget() const { return widget_; }
  void SetWindow(HWND hwnd) { hwnd_ = hwnd; }
  void SetIconSource(IconSource source) { model_->SetIconSource(std::move(source)); }
  // The factory's editors are handed back to closed() when the edit has ended.
  void SetEditorFactory(EditorFactory factory, std::function<void()> closed) {
    editorFactory_ = std::move(factory);
    editorClosed_ = std::move(closed);
  }

  // A CM_ message; *handled is false for any other message.
  MRESULT Message(ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled);

  // For tests and the editor: where a record's cell is shown, in the coordinates of
  // the widget that shows it (field none: the icon text / first column).
  QWidget* CellWidget(const RECORDCORE* rec, const FIELDINFO* field, QRect* rect);
  BOOL QueryRecordRect(PRECTL out, const QUERYRECORDRECT* query);
  // Ends in-place editing, keeping the edited text (commit) or not.
  void EndEdit(bool commit);

  // ViewInput
  void Pressed(PRECORDCORE rec, PFIELDINFO field, Qt::MouseButton button) override;
  void DoubleClicked(PRECORDCORE rec, PFIELDINFO field) override;
  void ContextMenu(PRECORDCORE rec, bool fromKeyboard) override;
  int CursorRow() const override;
  void CursorTo(int row) override;
  bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
  void Search(const QString& typed) override;
  void Interrupted() override { CancelSlowClick(); }

 private:
  // Message handlers.
  MRESULT InsertRecord(PRECORDCORE first, const RECORDINSERT* insert);
  MRESULT RemoveRecord(PRECORDCORE const* recs, USHORT count, USHORT flags);
  MRESULT QueryRecord(const RECORDCORE* base, USHORT command) const;
  MRESULT SetEmphasis(PRECORDCORE rec, bool on, ULONG mask, bool fromUser);
  MRESULT InvalidateRecords(PRECORDCORE const* recs, USHORT count);
  MRESULT SetInfo(const CNRINFO* info, ULONG mask);
  MRESULT QueryInfo(CNRINFO* info, USHORT size) const;
  MRESULT InsertFields(PFIELDINFO first, const FIELDINFOINSERT* insert);
  MRESULT RemoveFields(PFIELDINFO const* fields, USHORT count, USHORT flags);
  MRESULT QueryField(const FIELDINFO* base, USHORT command) const;

  bool IsDetail() const { return !(info_.flWindowAttr & CV_ICON) || (info_.flWindowAttr & CV_DETAIL); }
  void ApplyView();
  void ApplyColumns();
  void FitColumns();
  void FitHorizontalBars();
  void Repaint();
  void ScrollToCursor();
  PRECORDCORE Cursored() const;
  bool CanEdit(const RECORDCORE* rec, const FIELDINFO* field) const;
  PFIELDINFO EditFieldFor(const RECORDCORE* rec) const;
  void BeginEdit(PRECORDCORE rec, PFIELDINFO field);
  void CancelSlowClick();
  bool SlowClickMayEdit() const;
  // The program changed records (all when count is 0): an edit of one of them, open or
  // still to come, would show and keep its old text, so it ends unchanged.
  void RecordsChanged(PRECORDCORE const* recs, size_t count);
  void SelectAndCursor(PRECORDCORE rec);
  void Notice(USHORT code, PVOID data);

  RecordStore records_;
  FieldList fields_;
  std::unique_ptr<QObject> context_;  // of every callback into this
  std::unique_ptr<RecordModel> model_;
  QWidget* widget_;
  QStackedLayout* stack_;
  QSplitter* split_;
  DetailView* left_;
  DetailView* right_;
  IconView* icons_;
  std::unique_ptr<QTimer> editTimer_;
  Notify notify_;
  EditorFactory editorFactory_;
  std::function<void()> editorClosed_;
  HWND hwnd_ = 0;
  ULONG style_;
  CNRINFO info_{};
  std::set<const FIELDINFO*> userSized_;  // columns whose width the user chose
  bool fitting_ = false;
  bool fittingBars_ = false;
  bool ending_ = false;
  int detailIconSize_ = 0;  // the icon size the detail view's rows were laid out for
  PFIELDINFO lastField_ = nullptr;  // column of the last click, for F2
  PRECORDCORE slowClickRecord_ = nullptr;
  PFIELDINFO slowClickField_ = nullptr;
  std::unique_ptr<InPlaceEditor> editor_;
  QString typed_;  // letters typed in quick succession
  qint64 typedAt_ = 0;
  CNREDITDATA editData_{};
};

}  // namespace pm::cnr
