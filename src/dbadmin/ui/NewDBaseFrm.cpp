/*
 * Collects field definitions in a temporary table and turns them into a new database table on OK.
 * The constructor builds the widgets around a closed table object; the first show creates and
 * opens the work table and binds it to the grid. Rows are normalised by the table's BeforePost
 * event, while the grid model translates between stored letters and shown captions. PostPendingRow
 * settles an unfinished row before the navigator moves or OK reads the rows. The destructor
 * detaches the grid and then removes the work table.
 */
#include "dbadmin/ui/NewDBaseFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/db/SeqNumbers.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridModel.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "dbadmin/NewTable.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kNewTableHelpTopic = 1101;
// The definition made by NewTableWorkDefinition has to carry this same name, because FormShow
// creates the table from the definition but opens it, and DropWorkTable deletes it, by this
// constant.
constexpr const char* kWorkTable = "DBStruct";

// Thrown from inside BeforePost to stop the save. The General kind matters: ReportRowError shows a
// message only for engine errors.
[[noreturn]] void DropUnnamedRow() { throw DbError(DbErrorKind::General, 0, "row without field name"); }

}  // namespace

// The table object must exist before the body runs, since the navigator is bound to it here; it
// stays closed until FormShow.
TNewDBaseFrm::TNewDBaseFrm(QWidget* parent) : QDialog(parent), rows_(std::make_unique<Table>()) {
  setObjectName("NewDBaseFrm");
  setWindowTitle(Caption("新建資料庫"));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QHBoxLayout;
  auto* label = new QLabel(Caption("資料庫名稱："), this);
  label->setObjectName("TableNameLabel");
  DBaseEdit = new QLineEdit(this);
  DBaseEdit->setObjectName("DBaseEdit");
  SelDBaseSBtn = new QToolButton(this);
  SelDBaseSBtn->setObjectName("SelDBaseSBtn");
  SelDBaseSBtn->setText(QStringLiteral("..."));
  SelDBaseSBtn->setToolTip(Caption("選擇資料庫名稱"));
  name->addWidget(label);
  name->addWidget(DBaseEdit, 1);
  name->addWidget(SelDBaseSBtn);
  layout->addLayout(name);
  DBStructDBGrid = new TMKGrid(this);
  DBStructDBGrid->setObjectName("DBStructDBGrid");
  layout->addWidget(DBStructDBGrid, 1);
  // A row the grid saves as it moves off it is refused as the post button
  // refuses it: a row without a name quietly, a number met twice with the
  // form's message.
  DBStructDBGrid->OnPostError = [this](const DbError& error) {
    ReportRowError(error);
    return true;
  };
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*rows_);
  // Post goes through PostPendingRow too, so that an untouched new row is cancelled there instead
  // of being refused for its missing name.
  ReplaceNavigatorAction(moves, "Post", [this] { PostPendingRow(); });
  PostBeforeNavigatorMoves(moves, *rows_, [this] { return PostPendingRow(); });
  DBaseDBNavigator = NavigatorBar(this, "DBaseDBNavigator", *rows_, DBStructDBGrid, moves);
  layout->addWidget(DBaseDBNavigator);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TNewDBaseFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SelDBaseSBtn, &QToolButton::clicked, this, &TNewDBaseFrm::SelDBaseSBtnClick);
  // The button picks a file path, which has no use in mode 1, where tables go by a bare name.
  SelDBaseSBtn->setVisible(Global.DatabaseMode != 1);
  // The server takes a bare table name: a path typed there is cut to it.
  connect(DBaseEdit, &QLineEdit::editingFinished, this, [this] {
    if (Global.DatabaseMode == 1 && !DBaseEdit->text().isEmpty())
      DBaseEdit->setText(QtFromBig5(ServerTableNameOf(Big5FromQt(DBaseEdit->text()))));
  });
  PrepareForm(this);
  resize(560, 420);
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FormKey(*key); });
}

// The grid is a child widget and is destroyed by the base class, after rows_ and the other members
// are gone. Its handler and data set are therefore taken away first, so that it cannot reach
// either of them later.
TNewDBaseFrm::~TNewDBaseFrm() {
  DBStructDBGrid->OnPostError = nullptr;
  DBStructDBGrid->SetDataSet(nullptr);
  DropWorkTable();
}

// Runs from the destructor, where an escaping exception would end the program, so failures of the
// engine are caught here.
void TNewDBaseFrm::DropWorkTable() {
  try {
    if (rows_->Active()) {
      // Cancel discards a half-entered row before the table is closed; the close in turn comes
      // before the delete, which needs the table released.
      if (rows_->State() != DataSetState::Browse) rows_->Cancel();
      rows_->Close();
    }
    const std::shared_ptr<Database> work = FindDatabase(Global.WorkDataPath);
    if (work->TableExists(kWorkTable)) work->DeleteTable(kWorkTable);
  } catch (const std::exception&) {
    // A work table left behind is replaced the next time.
  }
}

void TNewDBaseFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog that is hidden and shown again gets another show event; without the flag the work
  // table would be created anew under the open rows.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TNewDBaseFrm::FormShow() {
  try {
    FindDatabase(Global.WorkDataPath)->CreateTable(NewTableWorkDefinition());
    rows_->SetDatabaseName(Global.WorkDataPath);
    rows_->SetTableName(kWorkTable);
    rows_->Open();
  } catch (const std::exception&) {
    ShowMessageBox("建立暫存檔 [DBStruct.DB] 時沒有成功 !"_b5, mtError, mbOK);
    // The table stays closed and the grid gets neither columns nor event filter; PostPendingRow
    // and DropWorkTable test Active for this case.
    return;
  }
  // The sequence number is worked out while the cursor is still on an existing row, and kept in
  // pendingSeq_ until AfterInsert, when there is a new row to write it to. The first row of an
  // empty table gets 10.
  rows_->Events.BeforeInsert = [this](DataSet& rows) {
    pendingSeq_ = rows.IsEmpty() ? 10 : GetInsertSeqHere(rows);
  };
  rows_->Events.AfterInsert = [this](DataSet& rows) { rows.FieldByName("SEQ").SetAsInteger(pendingSeq_); };
  rows_->Events.BeforePost = [](DataSet& rows) {
    // A name made of blanks only counts as missing.
    if (Trim(rows.FieldByName("FieldName").AsString()).empty()) DropUnnamedRow();
    const std::string type = NewFieldTypeFromText(rows.FieldByName("Type").AsString());
    // The letter is stored whatever form the text came in, so OKBtnClick and the size rule work
    // with one notation.
    rows.FieldByName("Type").SetAsString(type);
    const int size = NewFieldSizeForType(type, static_cast<int>(rows.FieldByName("Size").AsInteger()));
    // Zero means that the type keeps no size, and the field is then set to null instead of showing
    // a 0.
    if (size == 0)
      rows.FieldByName("Size").Clear();
    else
      rows.FieldByName("Size").SetAsInteger(size);
  };
  std::vector<TMKGridColumn> columns(4);
  columns[0].FieldName = "FieldName";
  columns[0].Title = "欄位名稱"_b5;
  columns[0].Width = 200;
  columns[1].FieldName = "Type";
  columns[1].Title = "型態"_b5;
  for (const char* letter : {"A", "N", "I", "M", "D", "T", "L"})
    columns[1].PickList.push_back(NewFieldTypeCaption(letter));
  // The pick list above holds captions, not letters; a picked caption is turned back into its
  // letter by StoreText.
  columns[1].Width = 60;
  columns[2].FieldName = "Size";
  columns[2].Title = "長度"_b5;
  columns[2].Width = 60;
  columns[3].FieldName = "Key";
  columns[3].Title = "主鍵"_b5;
  columns[3].Width = 60;
  DBStructDBGrid->SetColumns(columns);
  // The type shows as its caption and the key as "是"; what is typed there
  // is stored as the letter and the flag, the size following the type.
  DBStructDBGrid->GridModel()->ShownText = [this](int row, const std::string& field, std::string& text) {
    if (field != "Type" && field != "Key") return false;
    // Read by row number, because the grid paints rows other than the one the cursor is on.
    const std::string stored = rows_->FieldTextAt(row, rows_->FieldByName(field).Index());
    if (field == "Type")
      text = NewFieldTypeCaption(stored);
    else
      text = NewFieldKeyFromText(stored) ? LocalizeWording("是"_b5) : std::string();
    return true;
  };
  DBStructDBGrid->GridModel()->StoreText = [this](Field& field, const std::string& text) {
    if (field.FieldName() == "Key") {
      field.SetAsBoolean(NewFieldKeyFromText(text));
      return true;
    }
    if (field.FieldName() != "Type") return false;
    const std::string letter = NewFieldTypeFromText(text);
    field.SetAsString(letter);
    // The size is adjusted as soon as the type changes, so the user sees the effect before the row
    // is saved. BeforePost applies the same rule again for a size typed afterwards.
    Field& size = rows_->FieldByName("Size");
    const int kept = NewFieldSizeForType(letter, static_cast<int>(size.AsInteger()));
    if (kept == 0)
      size.Clear();
    else
      size.SetAsInteger(kept);
    return true;
  };
  // Bound only after the columns and both conversions are in place, so the grid does not show raw
  // letters and flags first.
  DBStructDBGrid->SetDataSet(rows_.get());
  DBStructDBGrid->installEventFilter(this);
  DBStructDBGrid->setToolTip(Caption("型態：A 字串、N 實數、I 整數、M 筆記、D 日期、T 時間、L 是否"));
}

// Returns true when no row is left waiting: there was none, it was dropped, or it was saved. False
// means that the save was refused and the caller must not go on.
bool TNewDBaseFrm::PostPendingRow() {
  if (!rows_->Active() || rows_->State() == DataSetState::Browse) return true;
  // An untouched new row is dropped rather than refused.
  if (rows_->State() == DataSetState::Insert && rows_->FieldByName("FieldName").IsNull() &&
      rows_->FieldByName("Type").IsNull()) {
    // SEQ is not part of the test because AfterInsert has already filled it in every new row.
    rows_->Cancel();
    return true;
  }
  try {
    rows_->Post();
    return true;
  } catch (const DbError& error) {
    ReportRowError(error);
    return false;
  }
}

void TNewDBaseFrm::ReportRowError(const DbError& error) {
  if (error.IsEngineError()) ReportPostError(*rows_, error, "欄位 [序號] 重覆 !"_b5);
}

// Works in steps that each leave the dialog open on failure: resolve the name, settle the pending
// row, read the rows, check them, create the table. The dialog is accepted only after the last
// one.
void TNewDBaseFrm::OKBtnClick() {
  NewTableTarget target;
  if (!ResolveNewTableName(Big5FromQt(DBaseEdit->text()), target)) {
    DBaseEdit->setFocus();
    return;
  }
  // The edit shows the full name the table is made under.
  if (Global.DatabaseMode != 1) DBaseEdit->setText(QtFromBig5(target.CreatedName));
  // Must come before the loop, whose First would otherwise move off a row still being edited.
  if (!PostPendingRow()) return;
  std::vector<NewFieldRow> rows;
  for (rows_->First(); !rows_->Eof(); rows_->Next()) {
    NewFieldRow row;
    row.FieldName = rows_->FieldByName("FieldName").AsString();
    row.Type = rows_->FieldByName("Type").AsString();
    row.Size = static_cast<int>(rows_->FieldByName("Size").AsInteger());
    row.Key = rows_->FieldByName("Key").AsBoolean();
    rows.push_back(row);
  }
  // The loop moved the table's own cursor to the end, so the grid has to be told to follow.
  DBStructDBGrid->DataChanged();
  if (rows.empty()) {
    ShowMessageBox("必須建立資料欄位 !"_b5, mtError, mbOK);
    return;
  }
  int faultRow = -1;
  if (const std::string fault = CheckNewTableRows(rows, faultRow); !fault.empty()) {
    ShowMessageBox(fault, mtError, mbOK);
    // faultRow counts from 0 and record numbers from 1: a fault in the third row arrives as 2 and
    // selects record 3.
    rows_->SetRecNo(faultRow + 1);
    DBStructDBGrid->DataChanged();
    DBStructDBGrid->setFocus();
    return;
  }
  if (!CreateNewTable(target, rows)) return;
  // Set only once the table has been created, so it stays empty after a cancel or a failure.
  CreatedName = target.CreatedName;
  DBaseEdit->clear();
  accept();
}

void TNewDBaseFrm::SelDBaseSBtnClick() {
  SaveDialogRequest request;
  request.Title = "新建資料庫"_b5;
  request.Filter = "資料庫 [*.DB]|*.DB"_b5;
  request.InitialFolder = Global.DatabasePath;
  request.PathMustExist = true;
  const std::string chosen = ShowSaveDialog(request);
  // The choice only fills the edit; no table is made before OK. An empty result leaves the typed
  // name as it was.
  if (!chosen.empty()) DBaseEdit->setText(QtFromBig5(chosen));
}

bool TNewDBaseFrm::eventFilter(QObject* object, QEvent* event) {
  // Entering an empty field grid starts the first row.
  if (object == DBStructDBGrid && event->type() == QEvent::FocusIn && rows_->Active() && rows_->IsEmpty() &&
      rows_->State() == DataSetState::Browse) {
    rows_->Insert();
    DBStructDBGrid->DataChanged();
  }
  // The event is passed on in either case, so the grid still handles its own focus change. The
  // Browse test above keeps a second focus event from starting another row while the first is
  // pending.
  return QDialog::eventFilter(object, event);
}

bool TNewDBaseFrm::FormKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_F1: ShowHelpWindow(this, kNewTableHelpTopic); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Also from the field grid: what was typed in a cell is in its row.
      DBStructDBGrid->CloseInplaceEditor();
      OKBtnClick();
      return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
  }
}

}  // namespace vyr
