/*
 * Shows a table named by the caller in a grid, from which one row is chosen, and allows changes
 * where the table is not read-only. The caller fills the public members before the first show;
 * FormShow then opens the table, builds the columns and moves to the starting row. A row is taken
 * either by OK or by a search, and both leave the value, the key fields and a bookmark in public
 * members before accepting. PostPending comes before a choice, an insert or a navigator move. The
 * insert events share CopyBuffer, and the symbol picker delivers its text to WMCharMapText.
 */
#include "refdata/ui/DBaseAddFrm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SharedTables.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/MKGridModel.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/search/ui/SearchFrm.h"
#include "common/text/CodeTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/MemoText.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

namespace {

constexpr int kPickerHelpTopic = 1031;
// In pixels. FormShow cuts wider columns to this, so that one long text does not push the others
// out of view.
constexpr int kWidestColumn = 600;

}  // namespace

TDBaseAddFrm::TDBaseAddFrm(QWidget* parent) : QDialog(parent), table_(std::make_unique<Table>()) {
  setObjectName("DBaseAddFrm");
  setWindowTitle(Caption("選擇或新增資料庫資料"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QHBoxLayout;
  auto* label = new QLabel(Caption("資料庫名稱："), this);
  label->setObjectName("Label1");
  DBaseNameLabel = new QLabel(this);
  DBaseNameLabel->setObjectName("DBaseNameLabel");
  title->addWidget(label);
  title->addWidget(DBaseNameLabel, 1);
  CharMapSBtn = new QToolButton(this);
  CharMapSBtn->setObjectName("CharMapSBtn");
  CharMapSBtn->setText(Caption("符號"));
  CharMapSBtn->setToolTip(Caption("選取特殊符號及辭彙"));
  title->addWidget(CharMapSBtn);
  layout->addLayout(title);
  DBDataMKGrid = new TMKGrid(this);
  DBDataMKGrid->setObjectName("DBDataMKGrid");
  layout->addWidget(DBDataMKGrid, 1);
  // A row the grid saves as it moves off it is refused with the messages of
  // the post button.
  DBDataMKGrid->OnPostError = [this](const DbError& error) {
    ReportPostError(*table_, error);
    return true;
  };
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*table_);
  // Insert, Delete and Post are replaced by the form's own methods, which respect readOnly_, ask
  // first or report a refusal. The moves are then wrapped so that they save the pending row
  // beforehand.
  ReplaceNavigatorAction(moves, "Insert", [this] { InsertRow(); });
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteRow(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostPending(); });
  PostBeforeNavigatorMoves(moves, *table_, [this] { return PostPending(); });
  DBDataDBNavigator = NavigatorBar(this, "DBDataDBNavigator", *table_, DBDataMKGrid, moves);
  // The cast relies on the navigator bar having a QHBoxLayout; another kind of layout there would
  // make it invalid.
  static_cast<QHBoxLayout*>(DBDataDBNavigator->layout())->addStretch(1);
  layout->addWidget(DBDataDBNavigator);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKSBtn = CaptionButton(this, "OKSBtn", "確定(O)", false);
  SearchSBtn = CaptionButton(this, "SearchSBtn", "搜尋(S)", false);
  CancelSBtn = CaptionButton(this, "CancelSBtn", "取消(X)", false);
  for (QPushButton* button : {OKSBtn, SearchSBtn, CancelSBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OKSBtn, &QPushButton::clicked, this, &TDBaseAddFrm::OKSBtnClick);
  connect(SearchSBtn, &QPushButton::clicked, this, &TDBaseAddFrm::SearchSBtnClick);
  connect(CancelSBtn, &QPushButton::clicked, this, &TDBaseAddFrm::CancelSBtnClick);
  connect(CharMapSBtn, &QToolButton::clicked, this, &TDBaseAddFrm::CharMapSBtnClick);
  connect(DBDataMKGrid, &QAbstractItemView::doubleClicked, this, &TDBaseAddFrm::OKSBtnClick);
  // A click on a column title searches that column.
  connect(DBDataMKGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    DBDataMKGrid->SetSelectedIndex(column);
    // In update mode 1 FormShow hides the search button, and a click on a title then only selects
    // the column.
    if (!SearchSBtn->isHidden()) SearchSBtnClick();
  });
  // The column is selected first because the handler takes no argument and reads the selected
  // index.
  DBDataMKGrid->OnEditButtonClick = [this](int column) {
    DBDataMKGrid->SetSelectedIndex(column);
    DBDataDBGridEditButtonClick();
  };
  // The grid types in the mode the other grids and the memo editor use.
  DBDataMKGrid->installEventFilter(this);
  // The viewport is watched too, because the in-place editor is its child and its polishing is
  // announced there.
  DBDataMKGrid->viewport()->installEventFilter(this);
  DBDataMKGrid->OnEditMode = [](bool& insert) { GridInsertMode() = insert; };
  PrepareForm(this);
  resize(760, 520);
}

// Esc and the close box do not pass through CancelSBtnClick, so a row can still be in edit here;
// it is posted, not dropped. The error hook and the grid are detached first, as both refer to
// objects that are about to go.
TDBaseAddFrm::~TDBaseAddFrm() {
  DBDataMKGrid->OnPostError = nullptr;
  DBDataMKGrid->SetDataSet(nullptr);
  try {
    PostPending();
  } catch (const DbError&) {
    // The dialog is gone: nothing to show the failure in.
  }
  CloseFormOfClass<TCharMapFrm>();
}

void TDBaseAddFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Packs the caller's values for the picker rules. It is built anew for each use because FormShow
// may still change goods_ and AppendNew.
CodePickerStart TDBaseAddFrm::Start() const {
  CodePickerStart start;
  start.ReturnField = ReturnField;
  start.ReturnValue = ReturnValue;
  start.SecondKeyField = SecondKeyField;
  start.SecondKeyValue = SecondKeyValue;
  start.LocateField1 = LocateField1;
  start.LocateField2 = LocateField2;
  start.LocateValue1 = LocateValue1;
  start.LocateValue2 = LocateValue2;
  start.AppendNew = AppendNew;
  start.UpdateMode = UpdateMode;
  start.GoodsTable = goods_;
  return start;
}

// Opens the table and prepares everything that depends on its fields. Read-only state, filter and
// open mode are settled before opening; events, columns and the starting row need the open table.
void TDBaseAddFrm::FormShow() {
  goods_ = IsGoodsTableName(TableName);
  hasVanId_ = TableHasVanId(TableName);
  // The read-only rule holds on both engines; goods tables stay editable.
  readOnly_ = CodePickerReadOnly(goods_);
  table_->SetDatabaseName(DBaseName);
  table_->SetTableName(TableName);
  table_->SetOpenMode(readOnly_ ? OpenMode::ReadOnly : OpenMode::Shared);
  SetBoundFilter(*table_, CodePickerFilterOf(FilterField, FilterValue, hasVanId_, Global.VANID));
  // In the shared database that customer's goods table lists only the items
  // that begin as the code typed.
  if (const std::string prefix = Global.DatabaseMode == 1 ? GoodsItemPrefix(TableName, ReturnValue) : "";
      !prefix.empty()) {
    // The prefix is captured by value because the filter runs long after this block has ended. A
    // table without an ItemCode field lets its rows through, and an empty prefix sets no filter at
    // all.
    table_->SetOnFilterRecord([prefix](DataSet& row) {
      const Field* code = row.FindField("ItemCode");
      return code == nullptr || code->AsString().starts_with(prefix);
    });
    table_->SetFiltered(true);
  }
  // When the table does not open, the dialog stays without rows, and OK and the search return at
  // their test for an active table.
  if (!OpenOrReport(*table_)) return;
  // The name alone does not make a goods table for the steps below: it must also have a Customer
  // field, which can be checked only now. readOnly_ was settled from the name and is not changed.
  goods_ = goods_ && table_->FindField("Customer") != nullptr;
  // A new row may copy the current one: the question is asked before each
  // insert by the user, never for the row the caller asked to append.
  table_->Events.BeforeInsert = [this](DataSet& rows) {
    // The answer is kept in the shared buffer because the new row does not exist yet; AfterInsert
    // reads it and clears it. While appendingNew_ is set the question is skipped.
    CopyBuffer().Pending = !appendingNew_ && AskCopyRecordOnInsert(rows);
  };
  table_->Events.AfterInsert = [this](DataSet& rows) {
    // A copied row takes the values of the row it came from. Only a row that is not copied gets
    // the caller's customer code.
    if (CopyBuffer().Pending) {
      InsertCopiedRecordValues(rows);
      CopyBuffer().Pending = false;
    } else if (goods_ && rows.FindField("Customer")) {
      rows.FieldByName("Customer").SetAsString(CustomerCode);
    }
    // Set last and in both cases, so that a copied row also ends up with the current VANID.
    if (hasVanId_ && rows.FindField("VANID")) rows.FieldByName("VANID").SetAsString(Global.VANID);
  };
  // Tariff codes typed into a goods table are stored with their points.
  if (AsciiUpper(TableName).rfind("GOODS", 0) == 0 && table_->FindField("C.C. Code")) {
    DBDataMKGrid->GridModel()->StoreText = [](Field& field, const std::string& text) {
      // True reports that the text has been stored here; other columns and an emptied code return
      // false.
      if (!SameName(field.FieldName(), "C.C. Code") || text.empty()) return false;
      field.SetAsString(FormatCCCCode(text));
      return true;
    };
  }

  std::vector<std::string> fieldNames;
  for (int i = 0; i < table_->FieldCount(); ++i) fieldNames.push_back(table_->Fields(i).FieldName());
  const RegisteredTable registered = FindRegisteredTable(DBaseName, BaseTableName(TableName));
  const std::vector<std::string> titles = FieldTitles(registered.CaptionLines, fieldNames);
  std::vector<TMKGridColumn> columns;
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    TMKGridColumn column;
    column.FieldName = fieldNames[i];
    column.Title = titles[i];
    column.ReadOnly = readOnly_;
    column.Alignment = Qt::AlignLeft;
    // Memo cells open the memo editor from their ellipsis button.
    column.EditButton = table_->Fields(static_cast<int>(i)).DataType() == FieldKind::Memo;
    const bool hidden =
        std::find(HiddenFields.begin(), HiddenFields.end(), fieldNames[i]) != HiddenFields.end();
    // A hidden field still gets its column and is only made invisible. Column numbers therefore
    // equal field numbers, on which the search, the symbol picker and the memo button rely when
    // they use the selected index.
    column.Visible = !hidden && !(hasVanId_ && !Global.Supervisor && SameName(fieldNames[i], "VANID"));
    columns.push_back(column);
  }
  DBDataMKGrid->SetColumns(columns);
  DBDataMKGrid->SetDataSet(table_.get());
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    if (DBDataMKGrid->columnWidth(c) > kWidestColumn) DBDataMKGrid->setColumnWidth(c, kWidestColumn);
  if (registered.Found)
    setWindowTitle(windowTitle() + QStringLiteral(" (") + QtFromBig5(registered.Description) +
                   QStringLiteral(")"));

  // A read-only table cannot take a new row, so the request is dropped before Start() passes it
  // on.
  if (AppendNew && readOnly_) AppendNew = false;
  // Set only around this call, so that a row appended for the caller raises no copy question while
  // later inserts by the user do.
  appendingNew_ = true;
  PositionCodePicker(*table_, Start());
  appendingNew_ = false;
  DBaseNameLabel->setText(QtFromBig5(CodePickerLabel(DBaseName, TableName, table_->RecordCount())));
  if (UpdateMode == 1) SearchSBtn->hide();
  AllowNavigatorChanges(*DBDataDBNavigator, !readOnly_);
  DBDataMKGrid->DataChanged();
}

bool TDBaseAddFrm::PostPending() { return PostOrReport(*table_); }

// Takes the current row as the answer. A refused save keeps the dialog open, so the caller does
// not receive values that were not stored.
void TDBaseAddFrm::OKSBtnClick() {
  if (!table_->Active() || !PostPending()) return;
  ChosenBookmark = table_->GetBookmark();
  const CodePickerChoice choice = ChooseCodePickerRow(*table_, DBaseName, TableName, Start());
  // The message is only a warning; the row is still chosen and the dialog closes.
  if (!choice.Message.empty()) ShowMessageBox(choice.Message, mtWarning, mbOK);
  ReturnValue = choice.ReturnValue;
  ChosenContent = choice.ChosenContent;
  KeyNames = choice.KeyNames;
  KeyValues = choice.KeyValues;
  KeyCount = static_cast<int>(KeyNames.size());
  accept();
}

void TDBaseAddFrm::SearchSBtnClick() {
  if (!table_->Active()) return;
  int column = DBDataMKGrid->SelectedIndex();
  // In a goods table the first column is the customer's: the search starts
  // on the next, where the selection moves.
  if (goods_ && column <= 0) column = 1;
  // Covers a missing selection and a table too narrow for the step above: with a single field,
  // column 0 becomes 1 and then goes back to 0.
  if (column < 0 || column >= table_->FieldCount()) column = 0;
  if (column != DBDataMKGrid->SelectedIndex()) DBDataMKGrid->SetSelectedIndex(column);
  const std::string field = table_->Fields(column).FieldName();
  TSearchFrm search(this);
  search.Session.DBName = DBaseName;
  search.Session.CustomerCode = CustomerCode;
  search.SetTableName(TableName);
  search.SetKeyField(field);
  // The search begins with the value of the current row, or with nothing in an empty table.
  search.Session.KeyValue = table_->IsEmpty() ? std::string() : table_->Fields(column).AsString();
  const std::vector<TMKGridColumn>& titles = DBDataMKGrid->Columns();
  search.PrepareSearch(column < static_cast<int>(titles.size()) ? titles[column].Title : std::string(), field,
                       0);
  search.OpenSearchQuery();
  if (search.exec() != QDialog::Accepted) return;
  // Locate moves off the current row, so a pending edit is saved first; a refusal stays on that
  // row and the found one is not taken.
  if (!PostPending()) return;
  const SearchSession& found = search.Session;
  try {
    // A key of two columns is located by both names joined with a semicolon and two values in the
    // same order; otherwise one name and one value are enough.
    const bool located = !found.SecondColumnName.empty()
                             ? table_->Locate(found.FirstColumnName + ";" + found.SecondColumnName,
                                              {Variant(found.KeyValue), Variant(found.SecondValue)})
                             : table_->Locate(found.FirstColumnName, {Variant(found.KeyValue)});
    // The table here may be filtered, so a row found by the search need not be in it. The dialog
    // then stays open without a choice.
    if (!located) return;
  } catch (const DbError&) {
    return;
  }
  ChosenBookmark = table_->GetBookmark();
  // Without such a field ReturnValue keeps what the caller gave.
  if (Field* field = table_->FindField(ReturnField)) ReturnValue = field->AsString();
  KeyCount = found.ReturnFieldCount;
  // Only the first KeyCount entries of the session's names and values belong to the result, and
  // both are cut to the same length so that they match by position.
  KeyNames.assign(found.ReturnFieldNames.begin(), found.ReturnFieldNames.begin() + KeyCount);
  KeyValues.assign(found.ReturnFieldValues.begin(), found.ReturnFieldValues.begin() + KeyCount);
  accept();
}

void TDBaseAddFrm::CancelSBtnClick() {
  if (table_->Active() && table_->State() != DataSetState::Browse) table_->Cancel();
  reject();
}

void TDBaseAddFrm::InsertRow() {
  if (readOnly_ || !PostPending()) return;
  table_->Insert();
}

void TDBaseAddFrm::DeleteRow() {
  if (readOnly_ || table_->IsEmpty()) return;
  if (ShowMessageBox(Utf8ToBig5("確定要刪除這筆資料嗎 ?"), mtConfirmation, mbYes | mbNo) != mrYes) return;
  // A refused delete tells its place and leaves the row in the table.
  Global.ShowDBErrors = true;
  RunWithDBErrorHandler("DBaseAdd.Delete", [this] { table_->Delete(); });
  // Redraws the grid whether the row went or the delete was refused.
  DBDataMKGrid->DataChanged();
}

void TDBaseAddFrm::CharMapSBtnClick() {
  // The button works as a switch: a second click closes the open picker.
  if (FindOpenForm<TCharMapFrm>()) {
    CloseFormOfClass<TCharMapFrm>();
    return;
  }
  TCharMapFrm* picker = nullptr;
  ShowSingletonForm(picker, this);
  // Reached only when no picker was open, so each opened window is connected once; a second
  // connection would insert every text twice.
  connect(picker, &TCharMapFrm::TextPicked, this, &TDBaseAddFrm::WMCharMapText);
}

// The text goes to one of two places: into the cell editor if it is open, otherwise to the end of
// the selected field of the current row.
void TDBaseAddFrm::WMCharMapText(const QString& text) {
  if (readOnly_ || !table_->Active()) return;
  // The picked text stays on the clipboard for further pastes.
  QGuiApplication::clipboard()->setText(text);
  // A cell being edited takes the text at its caret, as a paste would.
  TMKGridEditor* editor = DBDataMKGrid->InplaceEditor();
  if (editor && editor->isVisible() && !editor->isReadOnly()) {
    editor->insert(text);
    // The text was put in by code and not typed, so the grid is told here that the cell has
    // changed.
    DBDataMKGrid->EditorEdited(editor);
    DBDataMKGrid->EditorModified = true;
    editor->setFocus();
    return;
  }
  const int column = DBDataMKGrid->SelectedIndex();
  if (column < 0 || column >= table_->FieldCount()) return;
  try {
    // A field can be set only in edit or insert state. An empty table has no row to edit and gets
    // a new one; a row already being changed is used as it is.
    if (table_->State() == DataSetState::Browse) {
      if (table_->IsEmpty())
        table_->Append();
      else
        table_->Edit();
    }
    Field& field = table_->Fields(column);
    // There is no caret outside the editor, so the text is added at the end, converted to the Big5
    // of the stored value.
    field.SetAsString(field.AsString() + Big5FromQt(text));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  DBDataMKGrid->DataChanged();
  DBDataMKGrid->setFocus();
}

void TDBaseAddFrm::DBDataDBGridEditButtonClick() {
  const int column = DBDataMKGrid->SelectedIndex();
  if (!table_->Active() || column < 0 || column >= table_->FieldCount()) return;
  // Ctrl+Enter comes here from whichever column is selected, so the kind of the field has to be
  // tested even though only memo columns have the button.
  if (table_->Fields(column).DataType() != FieldKind::Memo) return;
  CloseFormOfClass<TCharMapFrm>();
  TEditMemoFrm memo(this);
  memo.Source = table_.get();
  memo.MemoField = table_->Fields(column).FieldName();
  memo.exec();
  DBDataMKGrid->DataChanged();
}

// Handles the grid, its viewport and the in-place editor. It attaches itself to the editor when
// one appears, carries the insert mode in and out with the focus, and replaces typed letters by
// capitals in editable tables.
bool TDBaseAddFrm::eventFilter(QObject* object, QEvent* event) {
  // The in-place editor's keys are upper-cased as the grid's are; the filter
  // goes in front of the delegate's, which takes the editor's keys, once the
  // editor is polished or opened by a key typed into the grid.
  auto watchEditor = [this] {
    // Installing a filter again does not double it; Qt moves it to the front, so this can be
    // called as often as needed.
    if (TMKGridEditor* editor = DBDataMKGrid->InplaceEditor()) editor->installEventFilter(this);
  };
  if (object == DBDataMKGrid->viewport() && event->type() == QEvent::ChildPolished) watchEditor();
  // The mode is shared: the grid takes it over when it gains the focus and hands it back when it
  // loses it.
  if (object == DBDataMKGrid && event->type() == QEvent::FocusIn) DBDataMKGrid->SetEditMode(GridInsertMode());
  if (object == DBDataMKGrid && event->type() == QEvent::FocusOut)
    GridInsertMode() = DBDataMKGrid->EditMode();
  const bool typedInGrid = object == DBDataMKGrid || object == DBDataMKGrid->InplaceEditor();
  if (typedInGrid && !readOnly_ && UpperCaseTypedLetter(object, event)) {
    // The letter may just have opened the editor, which needs the filter before the next key.
    // Returning true stops the original key, which would otherwise arrive as well.
    watchEditor();
    return true;
  }
  const bool done = QDialog::eventFilter(object, event);
  if (object == DBDataMKGrid && event->type() == QEvent::KeyPress) watchEditor();
  return done;
}

void TDBaseAddFrm::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_O: OKSBtnClick(); return;
      case Qt::Key_S:
        // Where the search is hidden, Alt+S is swallowed without effect.
        if (SearchSBtn->isVisible()) SearchSBtnClick();
        return;
      case Qt::Key_X: CancelSBtnClick(); return;
      default: break;
    }
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(kPickerHelpTopic);
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::ControlModifier) {
    DBDataDBGridEditButtonClick();
    return;
  }
  // The remaining keys keep their usual meaning in a dialog, such as Esc, which rejects it.
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
