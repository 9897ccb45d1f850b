// TMKGrid, the data grid of the editors and pickers: a grid of a cursor's
// records that edits Big5 text like a line editor. Overwrite replaces whole
// Chinese characters; typing into a full cell of a word-wrapped field flows
// on into the following rows; "^" marks in a column title are tab stops of
// its cells (Ctrl+A, Ctrl+F); Ctrl+T cuts the cell at the caret; Ctrl+Z
// swaps the cell with its text from when the grid entered it; leading
// columns can stay fixed while the rest scrolls; Tab and Home move across
// records, Page down pages by record number and each wheel step moves one
// record.
#pragma once

#include <QPointer>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

#include "common/forms/GridEditing.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/MKGridModel.h"

namespace vyr {

class DataSet;
class DbError;
class TMKGridDelegate;

class TMKGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TMKGrid(QWidget* parent = nullptr);

  // The cursor shown (the data source); the grid does not own it.
  void SetDataSet(DataSet* dataSet);
  DataSet* GetDataSet() const;
  // The columns; none given: one per field of the cursor.
  void SetColumns(std::vector<TMKGridColumn> columns);
  const std::vector<TMKGridColumn>& Columns() const;
  TMKGridModel* GridModel() const { return model_; }
  // Shows the cursor again after a routine changed or moved it. The grid also
  // catches up by itself when it next paints.
  void DataChanged();

  // Leading data columns kept fixed while the others scroll (0: none).
  int FixedCol() const { return fixedCol_; }
  void SetFixedCol(int count);
  // True: typing inserts; false: typing overwrites.
  bool EditMode() const { return editMode_; }
  void SetEditMode(bool insert) { editMode_ = insert; }
  // Names of the fields whose cells flow on into the following rows.
  std::vector<std::string> WordWrap;
  // True when the field is one of them (any case).
  bool InWordWrap(const std::string& fieldName) const;
  // A field: a following row whose value in it is not empty is never merged into.
  std::string WrapChecker;
  // Set by an owner: the in-place editor's selection goes and its caret goes
  // to the start when the grid next paints.
  bool ResetEditSelection = false;
  // Letters "a" to "z" typed into the cells are stored in upper case.
  bool UpperCaseLetters = false;
  // Down on the last record and Tab from its last column append a new one;
  // off for lists whose rows are only changed, never added.
  bool AppendAtEnd = true;
  // Multi-select mode: a click chooses its record alone, Ctrl adds or
  // removes one, Shift chooses the records from the last one chosen (Ctrl
  // and Shift: added to those chosen).
  bool MultiSelect = false;
  // The chosen records (bookmarks of the cursor), in the order chosen.
  std::vector<std::string> SelectedRows() const;
  void ClearSelectedRows();
  // Chooses every record of the cursor; the cursor returns to its record.
  void SelectAllRows();
  // The cursor's current record becomes the only chosen one.
  void SelectCurrentRow();
  // The cursor's current record joins the chosen ones; one already chosen
  // stays chosen, once.
  void AddCurrentRow();

  // Grid column numbers count the indicator as column 0: data column d is
  // grid column d + 1.
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int column);
  // The selected data column (0-based) and the current record's row.
  int SelectedIndex() const;
  void SetSelectedIndex(int column);
  int Row() const;
  int TopRow() const;
  int VisibleRowCount() const;
  TMKGridEditor* InplaceEditor() const { return editor_.data(); }
  // Set when the in-place editor changed a cell's text (typing, a paste,
  // Ctrl+Z, a flow-on), also back to the text it had; the owner clears it
  // once it has taken the change into account.
  bool EditorModified = false;
  // Closes the in-place editor without storing its text again (what was
  // typed is in the record already); true when one was open. An owner whose
  // routine is about to move records calls it first: left open, the editor
  // would store its text, when it loses the focus, into whichever record
  // then stands in its row.
  bool CloseInplaceEditor();
  // True while a cell's text is being stored whose stored value can differ
  // from a half-typed text ("2026/1", "1.", the first letters of a choice):
  // the value the model hands back must not replace the text typed.
  bool StoringEditorText() const { return storingEditorText_; }

  // Raised after Insert toggled EditMode, with the new mode; the handler may change it.
  std::function<void(bool& insert)> OnEditMode;
  // For the forms' own use; the grid does not raise it.
  std::function<void(std::string& text)> OnWordWrap;
  // A click on a data row (in any column, the indicator included).
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)> OnMouseDown;
  // The owner's look at every key before the grid and its in-place editor
  // (a form's key preview): true takes the key.
  std::function<bool(const QKeyEvent& key)> OnKeyPreview;
  bool PreviewKey(const QKeyEvent& key) { return OnKeyPreview && OnKeyPreview(key); }
  // A click in a fixed data column (0-based data column).
  std::function<void(int dataCol, const TMKGridColumn& column)> OnFixedClick;
  // The ellipsis button of a column's editor (0-based data column), raised
  // after the click has returned, so that the handler may reopen the editor.
  std::function<void(int dataCol)> OnEditButtonClick;
  // A post the grid started (moving off a record) failed; the record stays
  // in edit. True when the handler dealt with the failure; otherwise the
  // grid reports it as a database error. When the handler leaves the record
  // saved (the form posted it its own way), the move goes on.
  std::function<bool(const DbError& error)> OnPostError;

  // Called by the delegate and the in-place editor.
  void EditorCreated(TMKGridEditor* editor);
  void EditorEdited(TMKGridEditor* editor);
  bool IsGridKey(const QKeyEvent& key, const TMKGridEditor* editor) const;
  // Up and Down with Shift or Alt: shortcuts of the owner (the block keys)
  // take them first, also while the in-place editor is open; a key no
  // shortcut takes still moves the grid.
  static bool OwnerShortcutFirst(const QKeyEvent& key);
  bool EditorKeyPress(const QKeyEvent& key, TMKGridEditor* editor);
  // Text typed or committed by an input method, character by character.
  void TypeText(const QString& text, TMKGridEditor* editor);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;

 public:
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // The view also closes the cell editor by itself (the focus left it, Enter,
  // Esc): the grid lets go of it then, so that it never closes it again.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // The key-down rules; true when the key was handled.
  bool GridKeyDown(const QKeyEvent& key);
  // The key-press rules for a typed character (Big5 bytes) or a control key.
  bool TypeCharacter(const std::string& key, TMKGridEditor* editor);
  bool ControlKey(int key, TMKGridEditor* editor);
  void ApplyFlow(const FlowResult& flow, const std::string& fieldName, int column, const std::string& before);
  void Undo(TMKGridEditor* editor);
  void PageDown();

  // Posts an edit or insert, swallowing errors.
  void PostQuiet();
  // Posts an edit or insert before a move; false (reported once, the record
  // still in edit) when the post failed.
  bool PostBeforeMove();
  // Moves to a record (1-based), posting first, and selects it.
  void MoveToRecord(int recNo);
  // Steps distance records on; post: store the record left even when nothing
  // was typed into it (the grid's own Tab rules), else as the platform grid
  // does, dropping an untouched new record.
  void StepRecord(int distance, bool appendAtEnd, bool post);
  // Moves to a model row chosen by a click or an arrow key.
  void GoToRow(int row);
  // Selects the cell of the current record in data column column; entering
  // a cell (or remember) takes its text for Ctrl+Z.
  void SelectCell(int column, bool remember = false);
  void SyncCurrentRow();
  void RememberCellText();
  TMKGridEditor* OpenEditor();
  // An empty table shows no row: typing into it starts its first record.
  bool StartFirstRecord();

  int FirstScrollableCol() const;
  int LastCol() const;
  bool ColumnVisible(int dataCol) const;
  void ApplyFixedCol();
  void UpdateHiddenColumns();
  void CloseEditorQuiet();
  std::size_t EditLimit(int column) const;
  bool RecordsNumbered() const;
  // A click in the indicator or a fixed column on a data row.
  void ChooseRow(int row, Qt::KeyboardModifiers modifiers);
  void SelectRecordRow(bool toggle);
  // The records from model row from to the current one; add keeps those
  // chosen already.
  void SelectRecordRange(int from, bool add);
  void ColumnWidthsChanged();
  // Brings the grid into line with the cursor when a routine moved or
  // changed it without telling the grid.
  void FollowCursor();
  // True when the current record is a new one nothing was typed into yet.
  bool UntouchedNewRecord() const;

  TMKGridModel* model_;
  TMKGridDelegate* delegate_;
  // The open in-place editor; it is deleted by the view when it closes.
  QPointer<TMKGridEditor> editor_;
  QPersistentModelIndex editorIndex_;
  bool storingEditorText_ = false;
  int fixedCol_ = 0;
  int leftCol_ = 1;
  bool editMode_ = false;
  bool syncing_ = false;
  std::string rememberedText_;
  bool resizing_ = false;
  // Multi-select: the model row and the bookmark of each chosen record.
  std::vector<std::pair<int, std::string>> selectedRows_;
  // The row a Shift click reaches from: the last one chosen alone or by Ctrl.
  int anchorRow_ = -1;
};

}  // namespace vyr
