#include "common/forms/ui/MKGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/MKGridDelegate.h"
#include "common/forms/ui/MKGridEditor.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

bool Editing(const DataSet* dataSet) {
  return dataSet && (dataSet->State() == DataSetState::Edit || dataSet->State() == DataSetState::Insert);
}

bool HasCtrl(const QKeyEvent& key) { return key.modifiers() & Qt::ControlModifier; }

// A typed character: text of printable characters without Ctrl or Alt.
bool IsTypedText(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const QString text = key.text();
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 32; });
}

// Ctrl+A, Ctrl+F, Ctrl+T and Ctrl+Z, the grid's control keys.
int ControlKeyOf(const QKeyEvent& key) {
  if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier) return 0;
  switch (key.key()) {
    case Qt::Key_A:
    case Qt::Key_F:
    case Qt::Key_T:
    case Qt::Key_Z: return key.key();
    default: return 0;
  }
}

// A header that remembers the room each caption needs. The view asks its
// headers for their size at every layout, and a header measures up to two
// hundred of its sections each time its captions changed: the row header's
// change whenever the current record moves, though its captions are only
// ever a blank and the record mark.
class SectionSizeHeader : public QHeaderView {
 public:
  explicit SectionSizeHeader(Qt::Orientation orientation, QWidget* parent)
      : QHeaderView(orientation, parent) {
    // As the view's own headers are.
    setSectionsClickable(true);
    setHighlightSections(true);
  }

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override {
    // The grid's own model gives its captions no size, font or picture of
    // their own: the caption's text alone sets its room. Another model's
    // sections are measured each time.
    const auto* source = qobject_cast<const TMKGridModel*>(model());
    if (source == nullptr) return QHeaderView::sectionSizeFromContents(logicalIndex);
    QString key = source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // A sort indicator widens the sections.
    if (isSortIndicatorShown()) key.prepend(QChar(sortIndicatorSection() == logicalIndex ? 2 : 1));
    if (const auto found = sizes_.constFind(key); found != sizes_.constEnd()) return *found;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    sizes_.insert(key, size);
    return size;
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::EnabledChange)
      sizes_.clear();
    QHeaderView::changeEvent(event);
  }

 private:
  mutable QHash<QString, QSize> sizes_;
};

}  // namespace

TMKGrid::TMKGrid(QWidget* parent)
    : QTableView(parent), model_(new TMKGridModel(this)), delegate_(new TMKGridDelegate(this)) {
  setHorizontalHeader(new SectionSizeHeader(Qt::Horizontal, this));
  setVerticalHeader(new SectionSizeHeader(Qt::Vertical, this));
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->viewport()->installEventFilter(this);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ColumnWidthsChanged(); });
  model_->RowSelected = [this](int row) {
    return std::any_of(selectedRows_.begin(), selectedRows_.end(),
                       [row](const auto& chosen) { return chosen.first == row; });
  };
}

void TMKGrid::SetDataSet(DataSet* dataSet) {
  CloseEditorQuiet();
  selectedRows_.clear();
  anchorRow_ = -1;
  EditorModified = false;
  model_->SetDataSet(dataSet);
  ApplyFixedCol();
  SyncCurrentRow();
}

DataSet* TMKGrid::GetDataSet() const { return model_->GetDataSet(); }

void TMKGrid::SetColumns(std::vector<TMKGridColumn> columns) {
  CloseEditorQuiet();
  model_->SetColumns(std::move(columns));
  for (std::size_t i = 0; i < Columns().size(); ++i)
    if (Columns()[i].Width > 0) setColumnWidth(static_cast<int>(i), Columns()[i].Width);
  ApplyFixedCol();
  SyncCurrentRow();
}

const std::vector<TMKGridColumn>& TMKGrid::Columns() const { return model_->Columns(); }

void TMKGrid::DataChanged() {
  const bool wasEditing = editor_ != nullptr;
  CloseEditorQuiet();
  SyncCurrentRow();
  if (wasEditing) OpenEditor();
}

// Column numbers.

bool TMKGrid::ColumnVisible(int dataCol) const {
  return dataCol >= 0 && dataCol < static_cast<int>(Columns().size()) &&
         Columns()[static_cast<std::size_t>(dataCol)].Visible;
}

int TMKGrid::FirstScrollableCol() const {
  for (int d = fixedCol_; d < static_cast<int>(Columns().size()); ++d)
    if (ColumnVisible(d)) return d + 1;
  return fixedCol_ + 1;
}

int TMKGrid::LastCol() const {
  for (int d = static_cast<int>(Columns().size()) - 1; d >= fixedCol_; --d)
    if (ColumnVisible(d)) return d + 1;
  return fixedCol_ + 1;
}

int TMKGrid::SelectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void TMKGrid::SetSelectedIndex(int column) { SelectCell(column); }

int TMKGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

int TMKGrid::TopRow() const { return std::max(rowAt(0), 0) + 1; }

int TMKGrid::VisibleRowCount() const {
  const int height = verticalHeader()->defaultSectionSize();
  return height > 0 ? std::max(1, viewport()->height() / height) : 1;
}

// Fixed columns: the columns between the fixed ones and LeftCol are hidden,
// and the horizontal scroll bar runs over LeftCol instead of pixels.

void TMKGrid::SetFixedCol(int count) {
  fixedCol_ = std::max(0, count);
  ApplyFixedCol();
}

void TMKGrid::ApplyFixedCol() {
  if (static_cast<int>(Columns().size()) <= fixedCol_) return;
  const int selected = SelectedIndex();
  model_->SetFixedCount(fixedCol_);
  leftCol_ = fixedCol_ > 0 ? std::clamp(leftCol_, FirstScrollableCol(), LastCol()) : 1;
  UpdateHiddenColumns();
  updateGeometries();
  if (selected >= fixedCol_ && currentIndex().isValid()) SelectCell(selected);
}

void TMKGrid::UpdateHiddenColumns() {
  // Hiding a column reports a width change; that is no resize by the user.
  const bool resizing = std::exchange(resizing_, true);
  // A fixed first column that repeats the field of the second is shown only
  // while the second one is scrolled off.
  const bool repeatedFirst = fixedCol_ > 0 && Columns().size() >= 2 &&
                             Big5UpperCase(Columns()[0].FieldName) == Big5UpperCase(Columns()[1].FieldName);
  for (int d = 0; d < static_cast<int>(Columns().size()); ++d) {
    const bool scrolledOff = fixedCol_ > 0 && d >= fixedCol_ && d + 1 < leftCol_;
    const bool repeated = d == 0 && repeatedFirst && leftCol_ <= 2;
    setColumnHidden(d, !ColumnVisible(d) || scrolledOff || repeated);
  }
  resizing_ = resizing;
}

void TMKGrid::ColumnWidthsChanged() {
  if (resizing_) return;
  const bool resizing = std::exchange(resizing_, true);
  // A column made wider or narrower keeps the scrolled columns where they were.
  const int left = leftCol_ < fixedCol_ ? fixedCol_ + 1 : leftCol_;
  if (fixedCol_ > 0) {
    leftCol_ = 0;
    SetLeftCol(left);
  }
  DataSet* dataSet = GetDataSet();
  if (dataSet && dataSet->Active() && isVisible() && model_->CurrentRow() >= 0) {
    if (currentIndex().row() != model_->CurrentRow()) {
      CloseEditorQuiet();
      SelectCell(SelectedIndex());
    }
    if (editor_ && editorIndex_.isValid()) {
      std::string text;
      try {
        if (Field* field = model_->ColumnField(editorIndex_.column())) text = field->AsString();
      } catch (const DbError&) {
      }
      if (text != editor_->Big5Text()) editor_->SetBig5Text(text);
    }
  }
  viewport()->update();
  resizing_ = resizing;
}

void TMKGrid::SetLeftCol(int column) {
  if (fixedCol_ == 0) {
    horizontalScrollBar()->setValue(std::max(0, column - 1));
    return;
  }
  column = std::clamp(column, FirstScrollableCol(), LastCol());
  if (column == leftCol_) return;
  leftCol_ = column;
  UpdateHiddenColumns();
  horizontalHeader()->setOffset(0);
  {
    const QSignalBlocker blocker(horizontalScrollBar());
    horizontalScrollBar()->setValue(leftCol_);
  }
  viewport()->update();
}

void TMKGrid::updateGeometries() {
  QTableView::updateGeometries();
  if (fixedCol_ == 0) return;
  const QSignalBlocker blocker(horizontalScrollBar());
  horizontalScrollBar()->setRange(FirstScrollableCol(), LastCol());
  horizontalScrollBar()->setPageStep(1);
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setValue(leftCol_);
}

void TMKGrid::scrollContentsBy(int dx, int dy) {
  if (fixedCol_ > 0) {
    // The scroll bar names LeftCol; the columns before it are hidden, so the
    // contents never move sideways.
    SetLeftCol(horizontalScrollBar()->value());
    dx = 0;
  }
  QTableView::scrollContentsBy(dx, dy);
}

void TMKGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (fixedCol_ > 0 && index.isValid() && index.column() >= fixedCol_) {
    const int column = index.column() + 1;
    if (column < leftCol_) {
      SetLeftCol(column);
    } else {
      while (leftCol_ < column &&
             columnViewportPosition(index.column()) + columnWidth(index.column()) > viewport()->width())
        SetLeftCol(leftCol_ + 1);
    }
  }
  QTableView::scrollTo(index, hint);
  if (fixedCol_ > 0) horizontalHeader()->setOffset(0);
}

// Records and cells.

void TMKGrid::PostQuiet() {
  DataSet* dataSet = GetDataSet();
  if (!Editing(dataSet)) return;
  try {
    dataSet->Post();
  } catch (const DbError&) {
    // A record that cannot be posted stays in edit state; the move that
    // follows reports the error.
  }
}

bool TMKGrid::PostBeforeMove() {
  DataSet* dataSet = GetDataSet();
  if (!Editing(dataSet)) return true;
  try {
    dataSet->Post();
    return true;
  } catch (const DbError& error) {
    if (!OnPostError || !OnPostError(error)) ShowDBEngineError("TMKGrid.Post", error);
  }
  // A form's handler may have saved the row its own way: the move goes on.
  return !Editing(dataSet);
}

void TMKGrid::CloseEditorQuiet() {
  if (!editor_) return;
  TMKGridEditor* editor = editor_;
  editor_ = nullptr;
  // A pick list's line editor sits in the combo box the view opened.
  auto* combo = qobject_cast<QComboBox*>(editor->parentWidget());
  closeEditor(combo ? static_cast<QWidget*>(combo) : editor, QAbstractItemDelegate::NoHint);
}

bool TMKGrid::CloseInplaceEditor() {
  if (!editor_) return false;
  CloseEditorQuiet();
  return true;
}

void TMKGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor_ && (editor == editor_ || editor == editor_->parentWidget())) editor_ = nullptr;
  QTableView::closeEditor(editor, hint);
}

TMKGridEditor* TMKGrid::OpenEditor() {
  const QModelIndex index = currentIndex();
  if (!index.isValid()) return nullptr;
  if (!editor_) edit(index);
  return editor_;
}

void TMKGrid::SelectCell(int column, bool remember) {
  const int row = model_->CurrentRow();
  if (row < 0 || model_->columnCount() == 0) return;
  column = std::clamp(column, 0, model_->columnCount() - 1);
  const QModelIndex target = model_->index(row, column);
  if (target != currentIndex()) {
    syncing_ = true;
    setCurrentIndex(target);
    syncing_ = false;
    remember = true;
  }
  if (remember) RememberCellText();
  scrollTo(target);
}

void TMKGrid::SyncCurrentRow() {
  const int column = SelectedIndex();
  model_->Refresh();
  SelectCell(column, true);
}

void TMKGrid::RememberCellText() {
  rememberedText_.clear();
  try {
    if (Field* field = model_->ColumnField(SelectedIndex())) rememberedText_ = field->AsString();
  } catch (const DbError&) {
  }
}

void TMKGrid::MoveToRecord(int recNo) {
  DataSet* dataSet = GetDataSet();
  if (!dataSet || !dataSet->Active()) return;
  CloseEditorQuiet();
  // A record whose post failed keeps the grid where it is.
  if (!PostBeforeMove()) {
    SyncCurrentRow();
    return;
  }
  try {
    recNo = std::clamp(recNo, 1, std::max(1, dataSet->RecordCount()));
    if (dataSet->RecordCount() > 0) dataSet->SetRecNo(recNo);
  } catch (const DbError& error) {
    ShowDBEngineError("TMKGrid.Post", error);
  }
  SyncCurrentRow();
}

bool TMKGrid::UntouchedNewRecord() const {
  const DataSet* dataSet = GetDataSet();
  return dataSet && dataSet->State() == DataSetState::Insert && !dataSet->Modified();
}

void TMKGrid::StepRecord(int distance, bool appendAtEnd, bool post) {
  DataSet* dataSet = GetDataSet();
  if (!dataSet || !dataSet->Active()) return;
  if (!post && UntouchedNewRecord()) {
    // A new record nothing was typed into is never posted as a blank line:
    // at the end the grid stays on it, elsewhere moving off drops it.
    const int at = dataSet->InsertRow();
    if (distance > 0 && at >= dataSet->RecordCount()) return;
    CloseEditorQuiet();
    dataSet->Cancel();
    MoveToRecord(std::max(1, distance > 0 ? at + 1 : at));
    return;
  }
  CloseEditorQuiet();
  if (!PostBeforeMove()) {
    SyncCurrentRow();
    return;
  }
  const int recNo = dataSet->RecNo();
  if (distance > 0 && appendAtEnd && AppendAtEnd && recNo >= dataSet->RecordCount() && dataSet->CanModify()) {
    try {
      dataSet->Append();
    } catch (const DbError& error) {
      ShowDBEngineError("TMKGrid.Append", error);
    }
    SyncCurrentRow();
    return;
  }
  MoveToRecord(recNo + distance);
}

bool TMKGrid::StartFirstRecord() {
  DataSet* dataSet = GetDataSet();
  if (!dataSet || !dataSet->Active() || dataSet->RecordCount() > 0 || dataSet->InsertRow() >= 0 ||
      !dataSet->CanModify() || model_->columnCount() == 0)
    return false;
  try {
    dataSet->Append();
  } catch (const DbError& error) {
    ShowDBEngineError("TMKGrid.Append", error);
    return false;
  }
  SyncCurrentRow();
  return currentIndex().isValid();
}

void TMKGrid::GoToRow(int row) {
  DataSet* dataSet = GetDataSet();
  if (!dataSet || !dataSet->Active()) return;
  CloseEditorQuiet();
  const int inserting = dataSet->InsertRow();
  if (inserting >= 0) {
    // Leaving a new record: one nothing was typed into goes and the rows
    // after it move up; a typed one is stored where it was shown.
    if (UntouchedNewRecord()) {
      dataSet->Cancel();
      if (row > inserting) --row;
    } else if (!PostBeforeMove()) {
      // Reported once; the grid stays on the record.
      SyncCurrentRow();
      return;
    }
  }
  MoveToRecord(row + 1);
}

void TMKGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  if (current.row() != model_->CurrentRow()) {
    // A click or an arrow key chose another record: the cursor follows.
    const int column = current.column();
    GoToRow(current.row());
    SelectCell(column);
  } else if (current.column() != previous.column() || current.row() != previous.row()) {
    RememberCellText();
  }
}

// The in-place editor.

void TMKGrid::EditorCreated(TMKGridEditor* editor) {
  editor_ = editor;
  editorIndex_ = currentIndex();
  const DataSet* dataSet = GetDataSet();
  const int column = editorIndex_.column();
  editor->setReadOnly(!dataSet || !dataSet->CanModify() || column < 0 ||
                      Columns()[static_cast<std::size_t>(column)].ReadOnly);
  connect(editor, &QLineEdit::textEdited, this, [this, editor] { EditorEdited(editor); });
}

std::size_t TMKGrid::EditLimit(int column) const {
  const Field* field = model_->ColumnField(column);
  return field && field->DataType() == FieldKind::String && field->Size() > 0
             ? static_cast<std::size_t>(field->Size())
             : 0;
}

void TMKGrid::EditorEdited(TMKGridEditor* editor) {
  if (editor != editor_ || !editorIndex_.isValid()) return;
  // Edits the editor made itself (a paste) keep to the field's width too.
  const std::size_t limit = EditLimit(editorIndex_.column());
  CellEdit state = editor->State();
  if (limit > 0 && state.Text.size() > limit) {
    state.Text = std::string(Big5SafeHead(state.Text, limit));
    state.Caret = Big5SafeHead(state.Text, state.Caret).size();
    state.SelLength = 0;
    editor->SetState(state);
  }
  // The cell keeps the characters typed so far where the stored value can
  // differ from a half-typed text: a date or number, and a cell the form
  // stores through its own rule (a choice of a list, a code for its name),
  // which reads the text only once it is whole.
  const Field* field = model_->ColumnField(editorIndex_.column());
  storingEditorText_ = field && (!IsTextKind(field->DataType()) || model_->StoreText);
  EditorModified = true;
  try {
    model_->setData(editorIndex_, editor->text(), Qt::EditRole);
  } catch (const DbError& error) {
    ShowDBEngineError("TMKGrid.Edit", error);
  }
  storingEditorText_ = false;
}

bool TMKGrid::InWordWrap(const std::string& fieldName) const {
  const std::string name = Big5UpperCase(fieldName);
  return std::any_of(WordWrap.begin(), WordWrap.end(),
                     [&](const std::string& wrapped) { return Big5UpperCase(wrapped) == name; });
}

bool TMKGrid::RecordsNumbered() const {
  const DataSet* dataSet = GetDataSet();
  return dataSet && (dataSet->RecNo() >= 1 || dataSet->InsertRow() >= 0);
}

bool TMKGrid::IsGridKey(const QKeyEvent& key, const TMKGridEditor* editor) const {
  if (IsTypedText(key) || ControlKeyOf(key) != 0) return true;
  const bool ctrl = HasCtrl(key);
  const bool noSelection = !editor->hasSelectedText();
  const bool atStart = noSelection && editor->cursorPosition() == 0;
  const bool atEnd = noSelection && editor->cursorPosition() == editor->text().size();
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return !(key.modifiers() & Qt::AltModifier);
    case Qt::Key_Insert:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape: return true;
    case Qt::Key_Left:
    case Qt::Key_Home: return ctrl || atStart;
    case Qt::Key_Right:
    case Qt::Key_End: return ctrl || atEnd;
    default: return false;
  }
}

bool TMKGrid::OwnerShortcutFirst(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) &&
         (key.modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
}

bool TMKGrid::EditorKeyPress(const QKeyEvent& key, TMKGridEditor* editor) {
  if (!IsGridKey(key, editor)) return false;
  if (IsTypedText(key)) {
    TypeText(key.text(), editor);
    return true;
  }
  if (const int control = ControlKeyOf(key)) return ControlKey(control, editor);
  if (GridKeyDown(key)) return true;
  // The platform's handling of the other keys: the grid moves, the editor closes.
  CloseEditorQuiet();
  QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text());
  QTableView::keyPressEvent(&copy);
  setFocus();
  return true;
}

void TMKGrid::TypeText(const QString& typed, TMKGridEditor* editor) {
  // Each character as the Big5 bytes it is stored as; a flow-on may open
  // the editor in another row on the way.
  std::u16string text = typed.toStdU16String();
  if (UpperCaseLetters)
    for (char16_t& c : text)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t length = QChar::isHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
    TypeCharacter(Utf16ToBig5(text.substr(i, length)), editor_ ? editor_.data() : editor);
    i += length - 1;
  }
}

void TMKGrid::keyPressEvent(QKeyEvent* event) {
  if (PreviewKey(*event) || GridKeyDown(*event)) return;
  if (IsTypedText(*event) && StartFirstRecord()) {
    if (TMKGridEditor* editor = OpenEditor()) TypeText(event->text(), editor);
    return;
  }
  if (const int control = ControlKeyOf(*event)) {
    if (control == Qt::Key_Z && !Editing(GetDataSet())) return;
    ControlKey(control, OpenEditor());
    return;
  }
  QTableView::keyPressEvent(event);
}

bool TMKGrid::GridKeyDown(const QKeyEvent& key) {
  const bool ctrl = HasCtrl(key);
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  const bool wasEditing = editor_ != nullptr;
  const int column = SelectedIndex() + 1;  // as a grid column
  auto reopen = [&] {
    if (wasEditing) OpenEditor();
  };
  switch (key.key()) {
    case Qt::Key_Left:
      if (fixedCol_ < 1 || !ctrl) return false;
      CloseEditorQuiet();
      PostQuiet();
      SelectCell(FirstScrollableCol() - 1);
      reopen();
      return true;
    case Qt::Key_Home:
      if (fixedCol_ < 1) return false;
      CloseEditorQuiet();
      if (ctrl) MoveToRecord(1);
      SelectCell(FirstScrollableCol() - 1);
      reopen();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (key.modifiers() & Qt::AltModifier) return false;
      const bool back = shift || key.key() == Qt::Key_Backtab;
      CloseEditorQuiet();
      if (fixedCol_ >= 1) {
        if (!back && column == LastCol()) {
          StepRecord(1, true, true);
          SelectCell(FirstScrollableCol() - 1);
        } else if (!back) {
          int next = column;  // the data column after the current one
          while (next < static_cast<int>(Columns().size()) && !ColumnVisible(next)) ++next;
          SelectCell(next);
        } else if (column == FirstScrollableCol()) {
          StepRecord(-1, false, true);
          SelectCell(LastCol() - 1);
        } else {
          if (column >= 2) PostQuiet();
          int prior = column - 2;
          while (prior > 0 && !ColumnVisible(prior)) --prior;
          SelectCell(prior);
        }
      } else {
        // The platform grid: Tab goes to the next column and from the last
        // one to the first column of the next record, appending at the end.
        int target = column - 1 + (back ? -1 : 1);
        while (target >= 0 && target < static_cast<int>(Columns().size()) && !ColumnVisible(target))
          target += back ? -1 : 1;
        if (target >= static_cast<int>(Columns().size())) {
          StepRecord(1, true, false);
          SelectCell(FirstScrollableCol() - 1);
        } else if (target < 0) {
          if (GetDataSet() && GetDataSet()->RecNo() > 1) {
            StepRecord(-1, false, false);
            SelectCell(LastCol() - 1);
          }
        } else {
          SelectCell(target);
        }
      }
      reopen();
      return true;
    }
    case Qt::Key_Down: {
      // As on the platform grid: Down on the last record appends one, and
      // on a new record nothing was typed into yet it stays there.
      if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
      const DataSet* dataSet = GetDataSet();
      if (!dataSet || !dataSet->Active() || !AppendAtEnd) return false;
      const bool inserting = dataSet->InsertRow() >= 0;
      const bool atEnd = inserting ? dataSet->InsertRow() >= dataSet->RecordCount()
                                   : dataSet->RecNo() >= dataSet->RecordCount();
      if (!atEnd || (!inserting && !dataSet->CanModify())) return false;
      if (UntouchedNewRecord()) return true;
      StepRecord(1, true, false);
      SelectCell(column - 1);
      reopen();
      return true;
    }
    case Qt::Key_Insert:
      if (key.modifiers() != Qt::NoModifier) return false;
      editMode_ = !editMode_;
      if (OnEditMode) OnEditMode(editMode_);
      return true;
    case Qt::Key_PageDown:
      if (!GetDataSet() || GetDataSet()->RecNo() < 1) return false;
      PageDown();
      reopen();
      return true;
    case Qt::Key_Escape:
      if (!Editing(GetDataSet())) return false;
      CloseEditorQuiet();
      GetDataSet()->Cancel();
      SyncCurrentRow();
      return true;
    default: return false;
  }
}

void TMKGrid::PageDown() {
  DataSet& dataSet = *GetDataSet();
  CloseEditorQuiet();
  PostQuiet();
  // Rows counted as the platform grid counts them: the title row included.
  const int rows = VisibleRowCount() + 1;
  const int count = dataSet.RecordCount();
  const int current = dataSet.RecNo() - (TopRow() - 1);  // the current record's row on the screen
  int target = dataSet.RecNo() - current + rows;
  if (target + rows > count) target = count - rows;
  if (target <= 0 || target == count - rows) {
    MoveToRecord(count);
    return;
  }
  // The page after the one shown, with the current record in its middle.
  const int middle = target + (rows - 1) / 2 + (rows % 2 == 0 ? 1 : 0);
  MoveToRecord(middle);
  verticalScrollBar()->setValue(target - 1);
}

// The key-press rules.

bool TMKGrid::TypeCharacter(const std::string& key, TMKGridEditor* editor) {
  DataSet* dataSet = GetDataSet();
  const int column = editorIndex_.isValid() ? editorIndex_.column() : SelectedIndex();
  Field* field = model_->ColumnField(column);
  if (!editor || !field || Columns()[static_cast<std::size_t>(column)].ReadOnly || !dataSet->CanModify())
    return true;
  CellEdit edit = editor->State();
  const std::size_t limit = EditLimit(column);
  if (limit > 0 && edit.SelLength == 0 && (editMode_ || edit.Caret >= limit) &&
      InWordWrap(field->FieldName()) && RecordsNumbered()) {
    FlowInput input;
    input.Text = edit.Text;
    input.Caret = edit.Caret;
    input.Limit = limit;
    input.Key = key;
    const int next = dataSet->InsertRow() >= 0 ? dataSet->InsertRow() : dataSet->RecNo();
    input.HasNext = next < dataSet->RecordCount();
    if (input.HasNext) {
      input.Next = dataSet->FieldTextAt(next, field->Index());
      if (Field* checker = WrapChecker.empty() ? nullptr : dataSet->FindField(WrapChecker))
        input.NextLocked = !dataSet->FieldTextAt(next, checker->Index()).empty();
    }
    const FlowResult flow = FlowTyping(input);
    if (flow.Flows) {
      ApplyFlow(flow, field->FieldName(), column, edit.Text);
      return true;
    }
  }
  if (TypeIntoCell(edit, key, limit, !editMode_)) {
    editor->SetState(edit);
    EditorEdited(editor);
  }
  return true;
}

void TMKGrid::ApplyFlow(const FlowResult& flow, const std::string& fieldName, int column,
                        const std::string& before) {
  DataSet& dataSet = *GetDataSet();
  CloseEditorQuiet();
  EditorModified = true;
  std::string remembered = before;
  try {
    Field& field = dataSet.FieldByName(fieldName);
    if (!Editing(&dataSet)) dataSet.Edit();
    field.SetAsString(flow.Kept);
    dataSet.Post();
    const int row = dataSet.RecNo();
    switch (flow.NextAction) {
      case FlowNextRow::Join:
        dataSet.Next();
        if (flow.CaretInNext) remembered = field.AsString();
        dataSet.Edit();
        break;
      case FlowNextRow::Insert:
        dataSet.Next();
        dataSet.Insert();
        if (flow.CaretInNext) remembered.clear();
        break;
      case FlowNextRow::Append:
        dataSet.Append();
        if (flow.CaretInNext) remembered.clear();
        break;
    }
    field.SetAsString(flow.NextText);
    dataSet.Post();
    if (!flow.CaretInNext) dataSet.SetRecNo(row);
    // The row typed in stays in edit state, as it would after a keystroke.
    dataSet.Edit();
  } catch (const DbError& error) {
    ShowDBEngineError("TMKGrid.WordWrap", error);
  }
  SyncCurrentRow();
  SelectCell(column);
  rememberedText_ = remembered;
  if (TMKGridEditor* editor = OpenEditor()) {
    CellEdit state;
    state.Text = editor->Big5Text();
    state.Caret = std::min(flow.Caret, state.Text.size());
    editor->SetState(state);
  }
}

bool TMKGrid::ControlKey(int key, TMKGridEditor* editor) {
  if (key == Qt::Key_Z) {
    if (!Editing(GetDataSet())) return false;
    Undo(editor);
    return true;
  }
  if (!editor) return true;
  const int column = editorIndex_.isValid() ? editorIndex_.column() : SelectedIndex();
  CellEdit state = editor->State();
  if (key == Qt::Key_T) {
    if (state.Caret < state.Text.size()) {
      state.Text.resize(state.Caret);
      state.SelLength = 0;
      editor->SetState(state);
      EditorEdited(editor);
    }
    return true;
  }
  const std::string& title = Columns()[static_cast<std::size_t>(column)].Title;
  const std::size_t stop =
      key == Qt::Key_A ? PreviousTabStop(title, state.Caret) : NextTabStop(title, state.Caret);
  if (stop == 0) return true;
  const CellEdit moved = GoToTabStop(state.Text, stop);
  editor->SetState(moved);
  if (moved.Text != state.Text) EditorEdited(editor);
  return true;
}

void TMKGrid::Undo(TMKGridEditor* editor) {
  if (!editor) editor = OpenEditor();
  if (!editor) return;
  const std::string shown = editor->Big5Text();
  editor->SetBig5Text(rememberedText_);
  editor->selectAll();
  EditorEdited(editor);
  rememberedText_ = shown;
}

// Mouse and painting.

void TMKGrid::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  const bool wasEditing = editor_ != nullptr;
  StepRecord(delta > 0 ? -1 : 1, false, false);
  if (wasEditing) OpenEditor();
}

void TMKGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const bool choosing = MultiSelect && index.isValid() && event->button() == Qt::LeftButton;
  if (index.isValid() && index.column() < fixedCol_) {
    ChooseRow(index.row(), event->modifiers());
    if (OnFixedClick) OnFixedClick(index.column(), Columns()[static_cast<std::size_t>(index.column())]);
  } else if (choosing && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
    // Ctrl and Shift choose records in any cell, as in the indicator,
    // without opening the cell.
    ChooseRow(index.row(), event->modifiers());
    SelectCell(index.column());
  } else {
    QTableView::mousePressEvent(event);
    // A plain click chooses the record it lands on alone, once the cursor
    // got there.
    const int row = model_->CurrentRow();
    if (choosing && row == index.row() && !(selectedRows_.size() == 1 && selectedRows_.front().first == row))
      SelectRecordRow(false);
  }
  if (index.isValid() && OnMouseDown)
    OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

bool TMKGrid::eventFilter(QObject* object, QEvent* event) {
  if (object == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A click in the indicator column chooses the record of its row.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int row = verticalHeader()->logicalIndexAt(mouse->position().toPoint());
    if (row >= 0) {
      const int column = SelectedIndex();
      ChooseRow(row, mouse->modifiers());
      SelectCell(column);
      if (OnMouseDown) OnMouseDown(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
    }
    return true;
  }
  return QTableView::eventFilter(object, event);
}

void TMKGrid::ChooseRow(int row, Qt::KeyboardModifiers modifiers) {
  CloseEditorQuiet();
  const int from = anchorRow_ >= 0 ? anchorRow_ : model_->CurrentRow();
  if (row != model_->CurrentRow()) GoToRow(row);
  if (!MultiSelect) return;
  if (modifiers & Qt::ShiftModifier)
    SelectRecordRange(from, modifiers & Qt::ControlModifier);
  else
    SelectRecordRow(modifiers & Qt::ControlModifier);
}

void TMKGrid::SelectRecordRange(int from, bool add) {
  DataSet* dataSet = GetDataSet();
  const int to = model_->CurrentRow();
  if (!dataSet || to < 0 || !dataSet->Active() || dataSet->IsEmpty()) return;
  if (from < 0) from = to;
  const int low = std::min(from, to), high = std::max(from, to);
  if (!add) selectedRows_.clear();
  try {
    const int here = dataSet->RecNo();
    int row = 0;
    for (dataSet->First(); !dataSet->Eof() && row <= high; dataSet->Next(), ++row) {
      const bool chosen = std::any_of(selectedRows_.begin(), selectedRows_.end(),
                                      [row](const auto& selected) { return selected.first == row; });
      if (row >= low && !chosen) selectedRows_.emplace_back(row, dataSet->GetBookmark());
    }
    if (here > 0) dataSet->SetRecNo(here);
  } catch (const DbError&) {
  }
  // The next Shift click reaches from the same record.
  anchorRow_ = from;
  model_->Refresh();
}

void TMKGrid::SelectCurrentRow() {
  FollowCursor();
  SelectRecordRow(false);
}

void TMKGrid::AddCurrentRow() {
  FollowCursor();
  const int row = model_->CurrentRow();
  const bool chosen = std::any_of(selectedRows_.begin(), selectedRows_.end(),
                                  [row](const auto& selected) { return selected.first == row; });
  if (!chosen) SelectRecordRow(true);
}

void TMKGrid::SelectRecordRow(bool toggle) {
  DataSet* dataSet = GetDataSet();
  const int row = model_->CurrentRow();
  if (!dataSet || row < 0) return;
  if (dataSet->State() == DataSetState::Insert) {
    // A record being added has no bookmark that outlives its posting: a
    // plain click leaves nothing chosen, and the record is chosen as the
    // current one once it is stored.
    if (!toggle) selectedRows_.clear();
    anchorRow_ = row;
    model_->Refresh();
    return;
  }
  std::string mark;
  try {
    mark = dataSet->GetBookmark();
  } catch (const DbError&) {
  }
  auto chosen = std::find_if(selectedRows_.begin(), selectedRows_.end(),
                             [row](const auto& selected) { return selected.first == row; });
  if (!toggle)
    selectedRows_.assign(1, {row, mark});
  else if (chosen != selectedRows_.end())
    selectedRows_.erase(chosen);
  else
    selectedRows_.emplace_back(row, mark);
  anchorRow_ = row;
  model_->Refresh();
}

std::vector<std::string> TMKGrid::SelectedRows() const {
  std::vector<std::string> marks;
  for (const auto& chosen : selectedRows_) marks.push_back(chosen.second);
  return marks;
}

void TMKGrid::ClearSelectedRows() {
  selectedRows_.clear();
  anchorRow_ = -1;
  model_->Refresh();
}

void TMKGrid::SelectAllRows() {
  DataSet* dataSet = GetDataSet();
  selectedRows_.clear();
  if (dataSet && dataSet->Active() && !dataSet->IsEmpty()) {
    // The form's row handlers stay quiet while every row is walked; the
    // cursor ends on the first row.
    DataSetEvents& events = dataSet->Events;
    const DataSetEvents kept = events;
    events.AfterDelete = events.AfterOpen = events.AfterPost = events.AfterScroll = nullptr;
    events.BeforeDelete = events.BeforeInsert = events.BeforeOpen = nullptr;
    dataSet->DisableControls();
    try {
      int row = 0;
      for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        selectedRows_.emplace_back(row++, dataSet->GetBookmark());
    } catch (const DbError&) {
    }
    dataSet->RestoreEvents(kept);
    try {
      dataSet->First();
    } catch (const DbError&) {
    }
    dataSet->EnableControls();
  }
  model_->Refresh();
}

void TMKGrid::FollowCursor() {
  if (syncing_ || !GetDataSet()) return;
  const int current = model_->CurrentRow();
  if (!model_->OutOfStep() && (current < 0 || currentIndex().row() == current)) return;
  // A routine moved the cursor or changed its records: the editor of the
  // row it was on goes, as on the platform grid.
  CloseEditorQuiet();
  SyncCurrentRow();
}

void TMKGrid::paintEvent(QPaintEvent* event) {
  FollowCursor();
  QTableView::paintEvent(event);
  if (ResetEditSelection && editor_) {
    editor_->deselect();
    editor_->setCursorPosition(0);
    ResetEditSelection = false;
  }
}

}  // namespace vyr
