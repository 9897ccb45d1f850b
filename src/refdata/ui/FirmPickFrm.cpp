/*
 * Shows a table of firms in a grid with boxes and memos for the current row, either to maintain
 * the rows or to pick one and hand back its key in KeyValue. The constructor only builds the
 * controls; FormShow opens the table, so the table name, key and mode members must be set before
 * the dialog is shown. Grid, boxes and memos share table_: ShowRow carries the row to the
 * controls, while boxes_ and StoreMemo carry typing back. Inserting, selecting and searching first
 * go through PostPending and stop if it fails. The table's own events check and complete a save
 * whichever control caused it.
 */
#include "refdata/ui/FirmPickFrm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/search/ui/SearchFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/VanIdRestriction.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

using namespace literals;

namespace {

// These two fields are shown and parsed as dates; the others pass through as plain text.
bool IsFirmDate(const std::string& field) { return field == "StartDate" || field == "EndDate"; }

// Turns Qt's LF line ends into CR LF for the field; ShowRow does the reverse. Walking bytes cannot
// cut a character in two, since LF is never the second byte of a Big5 character.
std::string MemoFromQt(const QString& text) {
  std::string memo;
  for (const char c : Big5FromQt(text)) {
    if (c == '\n') memo += '\r';
    memo += c;
  }
  return memo;
}

}  // namespace

TFirmPickFrm::TFirmPickFrm(QWidget* parent, const char* name, const char* caption, std::string defaultTable,
                           std::string searchStyle, std::vector<GridColumn> columns,
                           std::vector<FieldBox> boxes)
    : QDialog(parent),
      table_(std::make_unique<Table>()),
      defaultTable_(std::move(defaultTable)),
      searchStyle_(std::move(searchStyle)),
      columns_(std::move(columns)) {
  setObjectName(name);
  setWindowTitle(Caption(caption));
  auto* layout = new QVBoxLayout(this);
  // F1 from any control of the window, the grid included.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setObjectName("HelpKey");
  connect(help, &QShortcut::activated, this, [this] {
    if (HelpPage > 0) ShowHelpPage(HelpPage);
  });
  FirmDBGrid = new TMKGrid(this);
  // The grid is named after the form: "AbcFrm" gives "AbcDBGrid".
  FirmDBGrid->setObjectName(QString::fromLatin1(name).replace("Frm", "DBGrid"));
  // A row the grid saves before moving off it is refused with the form's
  // own messages.
  FirmDBGrid->OnPostError = [this](const DbError& error) {
    ReportPostError(error);
    return true;
  };
  layout->addWidget(FirmDBGrid, 1);
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*table_);
  // The form's own insert, delete and post take the standard ones' places before the bar is built
  // from the list, so the buttons follow the form's checks and messages.
  ReplaceNavigatorAction(moves, "Insert", [this] { InsertRow(); });
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteRow(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostPending(); });
  // Moving off a changed row saves it the way the post button does, so the
  // messages are the form's own.
  PostBeforeNavigatorMoves(moves, *table_, [this] { return PostPending(); });
  FirmDBNavigator = NavigatorBar(this, "DBNavigator", *table_, FirmDBGrid, moves);
  layout->addWidget(FirmDBNavigator);

  auto* fields = new QGridLayout;
  fields_ = fields;
  boxes_ = new FieldBoxes(this);
  int index = 0;
  for (const FieldBox& box : boxes) {
    auto* label = new QLabel(Caption(box.Label), this);
    label->setObjectName(QString::fromLatin1(box.Field) + "Label");
    // Two fields share a grid row, each with a label and a control: index 5 goes to row 2, with
    // its label in column 2 and its control in column 3.
    const int row = index / 2;
    const int column = (index % 2) * 2;
    fields->addWidget(label, row, column);
    if (box.Memo) {
      auto* memo = new QPlainTextEdit(this);
      memo->setObjectName(QString::fromLatin1(box.Field) + "DBMemo");
      memo->setFixedHeight(48);
      memos_.emplace_back(box.Field, memo);
      // The handler keeps its own copy of the name, because the list of boxes ends with the
      // constructor.
      const std::string field = box.Field;
      // textChanged fires for text set by code too, unlike the line edits' textEdited, which is
      // why StoreMemo has to test filling_.
      connect(memo, &QPlainTextEdit::textChanged, this, [this, field, memo] { StoreMemo(field, memo); });
      fields->addWidget(memo, row, column + 1);
    } else {
      // The "DBEdit" ending matters: FormShow cuts it off to get the field back, and InsertRow
      // looks for "CodeDBEdit".
      fields->addWidget(boxes_->Add(this, (std::string(box.Field) + "DBEdit").c_str(), box.Field), row,
                        column + 1);
    }
    ++index;
  }
  boxes_->SetDataSet(table_.get());
  boxes_->DisplayText = [this](const std::string& field) {
    Field* column = table_->FindField(field);
    if (!column) return std::string();
    // A null date, or one of zero or less, shows as an empty box.
    if (IsFirmDate(field))
      return column->IsNull() || column->AsDateTime() <= 0 ? std::string()
                                                           : DateToDisplayText(column->AsDateTime());
    return column->AsString();
  };
  // False leaves the storing to FieldBoxes, as plain text. For a date the answer is true even if
  // the text does not parse yet, so a half-typed date leaves the column as it was instead of being
  // stored as text.
  boxes_->Store = [this](const std::string& field, const std::string& typed) {
    if (!IsFirmDate(field)) return false;
    const std::string text = Trim(typed);
    TDateTime date = 0;
    if (text.empty())
      table_->FieldByName(field).Clear();
    else if (ParseDateText(text, date, false))
      table_->FieldByName(field).SetAsDateTime(date);
    return true;
  };
  // A date box takes its column's date as typed; a wrong date is told once
  // the box is left, and the box shows the column's date again.
  for (const char* field : {"StartDate", "EndDate"}) {
    QLineEdit* box = boxes_->Box(field);
    if (!box) continue;
    connect(box, &QLineEdit::editingFinished, this, [this, box] {
      // editingFinished can come twice for one entry, on Enter and again when the focus leaves.
      // Clearing the modified flag before parsing keeps the same wrong date from being reported
      // again.
      if (!box->isModified()) return;
      box->setModified(false);
      const std::string text = Trim(Big5FromQt(box->text()));
      TDateTime date = 0;
      if (!text.empty() && !ParseDateText(text, date, true)) boxes_->Show();
    });
  }
  layout->addLayout(fields);

  buttons_ = new QHBoxLayout;
  extraButtons_ = new QGridLayout;
  buttons_->addLayout(extraButtons_);
  buttons_->addStretch(1);
  SelectBtn = CaptionButton(this, "SelectBtn", "選 取(O)", false);
  SearchBtn = CaptionButton(this, "SearchBtn", "搜 尋(S)", false);
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印(P)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(X)", false);
  for (QPushButton* button : {SelectBtn, SearchBtn, PrintBtn, ExitBtn}) buttons_->addWidget(button);
  layout->addLayout(buttons_);
  connect(SelectBtn, &QPushButton::clicked, this, &TFirmPickFrm::SelectBtnClick);
  connect(SearchBtn, &QPushButton::clicked, this, &TFirmPickFrm::SearchBtnClick);
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &TFirmPickFrm::ExitBtnClick);
  // The boxes follow the grid through model resets and clicks.
  connect(FirmDBGrid->GridModel(), &QAbstractItemModel::modelReset, this, &TFirmPickFrm::ShowRow);
  connect(FirmDBGrid, &QAbstractItemView::clicked, this, &TFirmPickFrm::ShowRow);
  connect(FirmDBGrid, &QAbstractItemView::doubleClicked, this, [this] {
    // In plain maintenance the select button is hidden, and a double click does nothing.
    if (SelectBtn->isVisible()) SelectBtnClick();
  });
  // The search dialog refills the codes of its last search while a firm form is open.
  Global.FirmCodeListOpen = true;
  Global.FirmCodeList.clear();
  PrepareForm(this);
  resize(820, 640);
}

// The grid and the boxes are child objects and are destroyed after the member table_, so they must
// let go of the table first.
TFirmPickFrm::~TFirmPickFrm() {
  FirmDBGrid->SetDataSet(nullptr);
  boxes_->SetDataSet(nullptr);
  Global.FirmCodeListOpen = false;
  Global.FirmCodeList.clear();
}

// Prepares the form before the modal loop starts. shown_ is shared with showEvent, so FormShow
// runs once per dialog whether it is opened by exec() or by show().
int TFirmPickFrm::exec() {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  return QDialog::exec();
}

void TFirmPickFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Opens the table and fits the controls to its columns and to the mode. The order matters: the
// filter is set before opening, the table's events before the grid is attached, and the key is
// looked up last, when an append can already run those events.
void TFirmPickFrm::FormShow() {
  tableName_ = LookupTableName.empty() ? defaultTable_ : LookupTableName;
  const VanIdRestriction rule = VanIdRestrictionOf(tableName_);
  // Every user may keep firms; only the look-up and the short names ask for
  // database rights.
  readOnly_ = false;
  table_->SetDatabaseName(DBaseName);
  table_->SetTableName(tableName_);
  // The table stays closed here, and the handlers that edit, select or search test Active() before
  // they touch it.
  if (!table_->Exists()) {
    // Without the table only leaving is possible.
    for (QPushButton* button : {SelectBtn, SearchBtn, PrintBtn}) button->hide();
    return;
  }
  table_->SetOpenMode(readOnly_ ? OpenMode::ReadOnly : OpenMode::Shared);
  SetBoundFilter(*table_, VanIdFilterOf(rule));
  if (!OpenOrReport(*table_)) return;
  // Every save of a firm row, the grid's and the batch walks' included, is
  // checked and keeps the customer and the text file in step.
  table_->Events.BeforePost = [](DataSet& rows) {
    // Throwing here stops the post, and the error reaches the user through the code that asked for
    // it. A code of blanks only counts as empty.
    if (Trim(rows.FieldByName("Code").AsString()).empty())
      throw DbError(DbErrorKind::RequiredMissing, DbErrorCode::RequiredMissing, "公司代碼不可為空白 !"_b5);
  };
  table_->Events.AfterPost = [this](DataSet&) {
    // The row is already saved at this point. An error let through would make PostPending report a
    // failed post, so it is shown here instead.
    try {
      FirmPosted();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  };
  table_->Events.BeforeInsert = [this](DataSet& rows) {
    // The question is asked before the insert, and the answer waits in the shared copy buffer
    // until the new row exists. A row appended by FormShow itself is not asked about.
    CopyBuffer().Pending = !appending_ && AskCopyRecordOnInsert(rows);
  };
  table_->Events.AfterInsert = [this, rule](DataSet& rows) {
    if (CopyBuffer().Pending) {
      InsertCopiedRecordValues(rows);
      CopyBuffer().Pending = false;
    }
    // Runs after the copied values are in, so the stamp has the last word on the new row.
    StampVanId(rows, rule);
  };
  std::vector<TMKGridColumn> columns;
  for (const GridColumn& spec : columns_) {
    // Columns the table lacks are left out of the grid.
    if (!table_->FindField(spec.Field)) continue;
    TMKGridColumn column;
    column.FieldName = spec.Field;
    column.Title = Utf8ToBig5(spec.Title);
    column.Width = spec.Width;
    // The cells take no typing; rows are changed through the boxes and memos.
    column.ReadOnly = true;
    columns.push_back(column);
  }
  FirmDBGrid->SetColumns(columns);
  FirmDBGrid->SetDataSet(table_.get());
  boxes_->SetReadOnly(readOnly_);
  for (const auto& [field, memo] : memos_) memo->setReadOnly(readOnly_);
  // Columns older databases lack: their boxes stay but take nothing.
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    const QString name = box->objectName();
    if (!name.endsWith("DBEdit")) continue;
    // "DBEdit" has six letters, so "StartDateDBEdit" gives back "StartDate".
    const std::string field = name.chopped(6).toStdString();
    const bool present = table_->FindField(field) != nullptr;
    box->setEnabled(present);
    if (field == "VANID") box->setVisible(ShowVanIdColumn(tableName_));
  }
  for (const auto& [field, memo] : memos_) memo->setEnabled(table_->FindField(field) != nullptr);
  if (auto* vanLabel = findChild<QLabel*>("VANIDLabel")) vanLabel->setVisible(ShowVanIdColumn(tableName_));

  if (!KeyFieldName.empty()) {
    bool found = false;
    try {
      // An unknown key field, or a locate that throws, counts as not found.
      found = table_->FindField(KeyFieldName) && table_->Locate(KeyFieldName, {Variant(KeyValue)});
    } catch (const DbError&) {
      found = false;
    }
    // With PickMode 1 a new row is started even if the key was found; otherwise only a missing key
    // starts one. The row gets the key value and stays in insert state until it is posted or
    // cancelled.
    if (AppendIfMissing && !readOnly_ && (PickMode == 1 || !found) && table_->FindField(KeyFieldName)) {
      appending_ = true;
      table_->Append();
      appending_ = false;
      table_->FieldByName(KeyFieldName).SetAsString(KeyValue);
    }
    ExitBtn->setText(Caption(PickerExitCaption));
  } else if (SelectMode == 0) {
    // Plain maintenance: the print button takes the select button's place.
    SelectBtn->hide();
    // The hidden select button is placed too, so all four keep a fixed order.
    PlaceButtons({PrintBtn, SearchBtn, SelectBtn, ExitBtn});
  }
  PrintBtn->setEnabled(Global.CanPrintDB);
  // Comes after the choice above, so its button order is the one that holds.
  if (PickMode == 1) {
    // From the search dialog: print first, then the confirming select button.
    SearchBtn->hide();
    SelectBtn->setText(Caption(PickModeSelectCaption));
    PlaceButtons({PrintBtn, SelectBtn, SearchBtn, ExitBtn});
  }
  FirmDBGrid->DataChanged();
  ShowRow();
}

// Moves the buttons to the end of the row in the given order. All are taken out before any is put
// back; removeWidget() only ends the layout's hold on a button and neither hides nor deletes it.
void TFirmPickFrm::PlaceButtons(const std::vector<QPushButton*>& order) {
  for (QPushButton* button : order) buttons_->removeWidget(button);
  for (QPushButton* button : order) buttons_->addWidget(button);
}

void TFirmPickFrm::ShowRow() {
  boxes_->Show();
  // setPlainText() below fires textChanged; without this flag, showing a row would put it into
  // edit state.
  filling_ = true;
  const bool row = table_->Active() && (!table_->IsEmpty() || table_->State() == DataSetState::Insert);
  for (const auto& [field, memo] : memos_) {
    Field* column = row ? table_->FindField(field) : nullptr;
    // The field holds CR LF and the memo gives LF, so without the change the comparison below
    // would fail for each text of several lines.
    const QString text = column ? QtFromBig5(column->AsString()).replace("\r\n", "\n") : QString();
    // Setting the text again would throw the caret back to the start while someone is typing.
    if (memo->toPlainText() != text) memo->setPlainText(text);
  }
  filling_ = false;
}

// Does for memos what FieldBoxes does for line edits: the first change puts the row into edit
// state, or starts a row in an empty table, and later ones only update the field.
void TFirmPickFrm::StoreMemo(const std::string& field, QPlainTextEdit* edit) {
  if (filling_ || readOnly_ || !table_->Active() || !table_->FindField(field)) return;
  try {
    if (table_->State() == DataSetState::Browse) {
      if (table_->IsEmpty())
        table_->Append();
      else
        table_->Edit();
    }
    table_->FieldByName(field).SetAsString(MemoFromQt(edit->toPlainText()));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

// Saves what is pending and answers whether the caller may go on; a closed table or an unchanged
// row counts as yes. On failure the message has already been shown, so callers simply stop.
bool TFirmPickFrm::PostPending() {
  if (!table_->Active() || table_->State() == DataSetState::Browse) return true;
  try {
    table_->Post();
  } catch (const DbError& error) {
    ReportPostError(error);
    return false;
  }
  FirmDBGrid->DataChanged();
  return true;
}

void TFirmPickFrm::ReportPostError(const DbError& error) {
  // The qualifier is needed because this method hides the free function of the same name.
  vyr::ReportPostError(*table_, error, "這個公司代碼已經存在 !"_b5);
}

void TFirmPickFrm::InsertRow() {
  if (readOnly_ || !table_->Active() || !PostPending()) return;
  // The focus moves before the insert, so a date box that is being left finishes while the old row
  // is still current.
  if (auto* code = findChild<QLineEdit*>("CodeDBEdit")) code->setFocus();
  table_->Insert();
  FirmDBGrid->DataChanged();
  ShowRow();
}

void TFirmPickFrm::DeleteRow() {
  if (readOnly_ || !table_->Active() || table_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // Read before the delete, because afterwards the cursor no longer stands on this row.
  const std::string code = table_->FieldByName("Code").AsString();
  try {
    if (table_->State() != DataSetState::Browse) table_->Cancel();
    table_->Delete();
    // Reached only when the delete succeeded, since a failure jumps to the handler below.
    FirmDeleted(code);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FirmDBGrid->DataChanged();
  ShowRow();
}

void TFirmPickFrm::SelectBtnClick() {
  if (!table_->Active() || !PostPending()) return;
  // Without a KeyFieldName the firm's Code is handed back. It is read after the post, so it is the
  // saved value, and before the table may be closed.
  if (Field* key = table_->FindField(KeyFieldName.empty() ? "Code" : KeyFieldName))
    KeyValue = key->AsString();
  // Other modes leave the table open on the chosen row.
  if (SelectMode == 0) CloseTable();
  accept();
}

void TFirmPickFrm::ExitBtnClick() {
  if (table_->Active() && table_->State() != DataSetState::Browse) {
    // A picker's unsaved row goes; plain maintenance keeps what was typed.
    if (!KeyFieldName.empty())
      table_->Cancel();
    else if (!PostPending())
      return;
  }
  CloseTable();
  reject();
}

void TFirmPickFrm::CloseTable() {
  FirmDBGrid->SetDataSet(nullptr);
  table_->Close();
}

// Lets the search dialog find a firm and moves the cursor to it. The pending row is posted first
// because the locate moves off it.
void TFirmPickFrm::SearchBtnClick() {
  if (!table_->Active() || !PostPending()) return;
  try {
    TSearchFrm search(this);
    search.Session.DBName = DBaseName;
    search.Session.SearchMode = searchStyle_;
    search.SetTableName(tableName_);
    search.SetKeyField("Code");
    search.Session.KeyValue = table_->IsEmpty() ? std::string() : table_->FieldByName("Code").AsString();
    search.PrepareSearch("", "Code", 0);
    search.OpenSearchQuery();
    if (search.exec() != QDialog::Accepted) return;
    const SearchSession& found = search.Session;
    const bool two = !found.SecondColumnName.empty();
    // A row the locate does not find leaves the cursor where it was; only a
    // locate the table cannot run (a column it does not know) is done by hand.
    bool failed = false;
    try {
      // With a second column both must match: names "A" and "B" are passed as "A;B" with two
      // values in the same order.
      if (two)
        table_->Locate(found.FirstColumnName + ";" + found.SecondColumnName,
                       {Variant(found.KeyValue), Variant(found.SecondValue)});
      else
        table_->Locate(found.FirstColumnName, {Variant(found.KeyValue)});
    } catch (const DbError&) {
      failed = true;
    }
    if (failed && WalkOnFailedLocate) {
      // Walk the rows for the first whose texts equal the values.
      table_->DisableControls();
      for (table_->First(); !table_->Eof(); table_->Next()) {
        Field* first = table_->FindField(found.FirstColumnName);
        Field* second = two ? table_->FindField(found.SecondColumnName) : nullptr;
        if (first && first->AsString() == found.KeyValue &&
            (!two || (second && second->AsString() == found.SecondValue)))
          break;
      }
      // A walk without a match has run past the end, so the cursor is put back on the last row.
      if (table_->Eof()) table_->Last();
      table_->EnableControls();
    }
  } catch (const std::exception&) {
    // A failed search leaves the firm where it was.
  }
  FirmDBGrid->DataChanged();
  ShowRow();
}

void TFirmPickFrm::closeEvent(QCloseEvent* event) {
  if (table_->Active() && !PostPending()) {
    // A row that cannot be saved keeps the window open, so the typed text is not lost. After
    // select or exit has closed the table, this test lets the close through.
    event->ignore();
    return;
  }
  CloseTable();
  QDialog::closeEvent(event);
}

void TFirmPickFrm::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::AltModifier) {
    QPushButton* button = nullptr;
    switch (event->key()) {
      case Qt::Key_O: button = SelectBtn; break;
      case Qt::Key_P: button = PrintBtn; break;
      case Qt::Key_S: button = SearchBtn; break;
      case Qt::Key_X: button = ExitBtn; break;
      default: break;
    }
    // Keys of hidden or disabled buttons fall through to the dialog's normal handling.
    if (button && button->isVisible() && button->isEnabled()) {
      button->click();
      return;
    }
  }
  // QDialog would answer Escape with a bare reject(), passing by the decision in ExitBtnClick on
  // whether the pending row is cancelled or posted.
  if (event->key() == Qt::Key_Escape) {
    ExitBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
