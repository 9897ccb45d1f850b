/*
 * Edits a conversion table one row at a time, with a read-only grid on the left and the fields of
 * the current row on the right. The table name and title are set first, and the first show event
 * opens the table. Scrolling and inserting raise table events that lead to ShowRow, which fills
 * the boxes and then lets ApplyLayout show the fields that suit the row's shape. The two combo
 * boxes and the check box are not bound to the table, so their click handlers write the values
 * themselves. Closing the window posts a row still being edited.
 */
#include "edi/partner/ui/EditEDITableForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

namespace {

// The number edits laid out by shape, with the layout's column.
const std::pair<const char*, EDIColumn> kLaidOutFields[] = {
    {"MinLen", EDIColumn::MinLen},     {"MaxLen", EDIColumn::MaxLen},   {"FixStr", EDIColumn::FixStr},
    {"EntryNo", EDIColumn::EntryNo},   {"IntLen", EDIColumn::IntLen},   {"DecLen", EDIColumn::DecLen},
    {"ReadSPos", EDIColumn::ReadSPos}, {"ReadLen", EDIColumn::ReadLen}, {"Format", EDIColumn::Format},
};

}  // namespace

// Builds the widgets around a table that is not open yet; SetEDITable has to name it before the
// window is shown.
TEditEDITableForm::TEditEDITableForm(QWidget* parent) : QDialog(parent), table_(std::make_unique<Table>()) {
  setObjectName("EditEDITableForm");
  setWindowTitle(Caption("編輯EDI轉換表"));
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  TitleLB = new QLabel(this);
  TitleLB->setObjectName("TitleLB");
  left->addWidget(TitleLB);
  EDIDBGrid = new TMKGrid(this);
  EDIDBGrid->setObjectName("EDIDBGrid");
  std::vector<TMKGridColumn> columns(3);
  columns[0].FieldName = "SerialNo";
  columns[0].Title = Utf8ToBig5("序號");
  columns[0].Width = 42;
  columns[1].FieldName = "Mark";
  columns[1].Title = Utf8ToBig5("段名");
  columns[2].FieldName = "Description";
  columns[2].Title = Utf8ToBig5("描述");
  columns[2].Width = 246;
  // The grid serves for finding a row; changes are made in the boxes on the right.
  for (auto& column : columns) column.ReadOnly = true;
  EDIDBGrid->SetColumns(columns);
  left->addWidget(EDIDBGrid, 1);
  EDIDBNavigator = NavigatorBar(this, "EDIDBNavigator", *table_, EDIDBGrid, StandardNavigatorActions(*table_),
                                [this] { ShowRow(); });
  left->addWidget(EDIDBNavigator);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* grid = new QGridLayout;
  boxes_ = new FieldBoxes(this);
  boxes_->SetDataSet(table_.get());
  int row = 0;
  // Adds a label and a bound box as the next grid line. The label is also kept under its field
  // name, which is how LabelOf finds it when the layout changes.
  auto addRow = [&](const char* field, const char* caption) {
    auto* label = new QLabel(Caption(caption), this);
    label->setObjectName(QString::fromLatin1(field) + "Label");
    labels_[field] = label;
    // LookupDB already ends in DB, so it is shortened here to name its box LookupDBEdit and not
    // LookupDBDBEdit.
    QLineEdit* edit = boxes_->Add(
        this, (std::string(field == std::string("LookupDB") ? "Lookup" : field) + "DBEdit").c_str(), field);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
    return edit;
  };
  SerialNoDBEdit = addRow("SerialNo", "序號");
  MarkDBEdit = addRow("Mark", "段名");
  DescriptionDBEdit = addRow("Description", "描述");
  auto* modeLabel = new QLabel(Caption("必要性"), this);
  ModeDBCBox = new QComboBox(this);
  ModeDBCBox->setObjectName("ModeDBCBox");
  // The items keep the order of ModeItems, because a chosen position is later turned into its
  // letter and back. The shape box below works the same way.
  for (const std::string& item : ModeItems()) ModeDBCBox->addItem(QtFromBig5(item));
  grid->addWidget(modeLabel, row, 0);
  grid->addWidget(ModeDBCBox, row++, 1);
  auto* shapeLabel = new QLabel(Caption("屬性"), this);
  ShapeDBCBox = new QComboBox(this);
  ShapeDBCBox->setObjectName("ShapeDBCBox");
  for (const std::string& item : ShapeItems()) ShapeDBCBox->addItem(QtFromBig5(item));
  grid->addWidget(shapeLabel, row, 0);
  grid->addWidget(ShapeDBCBox, row++, 1);
  IsLoopDBCBox = new QCheckBox(Caption("可重覆"), this);
  IsLoopDBCBox->setObjectName("IsLoopDBCBox");
  grid->addWidget(IsLoopDBCBox, row++, 1);
  FixStrDBEdit = addRow("FixStr", "固定字串");
  EntryNoDBEdit = addRow("EntryNo", "欄位編號");
  MinLenDBEdit = addRow("MinLen", "最小長度");
  MaxLenDBEdit = addRow("MaxLen", "最大長度");
  IntLenDBEdit = addRow("IntLen", "整數位數");
  DecLenDBEdit = addRow("DecLen", "小數位數");
  ReadSPosDBEdit = addRow("ReadSPos", "讀取位置");
  ReadLenDBEdit = addRow("ReadLen", "讀取長度");
  LookupDBEdit = addRow("LookupDB", "參照資料表");
  LookupKeyDBEdit = addRow("LookupKey", "參照鍵值欄位");
  ResultFieldDBEdit = addRow("ResultField", "參照結果欄位");
  FormatDBEdit = addRow("Format", "日期時間格式");
  right->addLayout(grid);
  NoteLabel =
      new QLabel(Caption("(表身段名固定填 ITEM 且\n 第一個 ITEM 需描述型別\n 有：I、P、T、X or S   )"), this);
  NoteLabel->setObjectName("NoteLabel");
  right->addWidget(NoteLabel);
  right->addStretch(1);
  ExitBitBtn = CaptionButton(this, "ExitBitBtn", "離開(&X)", false);
  right->addWidget(ExitBitBtn);
  layout->addLayout(right);

  connect(ExitBitBtn, &QPushButton::clicked, this, [this] { ExitBitBtnClick(); });
  // The signals activated and clicked come only from the user, not from setCurrentIndex or
  // setChecked, so filling the row in ShowRow does not write back to the table.
  connect(ShapeDBCBox, qOverload<int>(&QComboBox::activated), this,
          [this](int item) { ShapeDBCBoxClick(item); });
  connect(ModeDBCBox, qOverload<int>(&QComboBox::activated), this,
          [this](int item) { ModeDBCBoxClick(item); });
  connect(IsLoopDBCBox, &QCheckBox::clicked, this, [this](bool checked) { IsLoopDBCBoxClick(checked); });
  // These two boxes decide which lookup fields are shown, so leaving them has to be noticed.
  EntryNoDBEdit->installEventFilter(this);
  LookupDBEdit->installEventFilter(this);
  // Connected last, since both handlers lead to ShowRow, which uses the widgets made above.
  table_->Events.AfterScroll = [this](DataSet&) { EDITableAfterScroll(); };
  table_->Events.AfterInsert = [this](DataSet&) { EDITableAfterInsert(); };
  resize(760, 520);
}

// Defined here because deleting the table through its unique_ptr needs the complete Table type.
TEditEDITableForm::~TEditEDITableForm() = default;

void TEditEDITableForm::SetEDITable(const std::string& database, const std::string& tableName) {
  table_->SetDatabaseName(database);
  table_->SetTableName(tableName);
}

// Gives null for a field without a label. ApplyLayout and ApplyLookupRule use the result untested,
// so each field they name must have been added with addRow in the constructor.
QLabel* TEditEDITableForm::LabelOf(const std::string& field) const {
  const auto found = labels_.find(field);
  return found == labels_.end() ? nullptr : found->second;
}

void TEditEDITableForm::FormShow() {
  // If the table cannot be opened, the grid stays unattached and no row is shown.
  if (!table_->Active() && !OpenOrReport(*table_)) return;
  // The window title is copied from the label, so the label's text must be set before the window
  // is shown.
  setWindowTitle(TitleLB->text());
  EDIDBGrid->SetDataSet(table_.get());
  ShowRow();
}

void TEditEDITableForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can get several show events, for example when it is hidden and shown again; the table
  // is set up only on the first.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Only the Edit and Insert states hold changes to store. A refused post is reported here and not
// passed on, so the closing that called this goes on.
void TEditEDITableForm::PostPending() {
  if (!table_->Active()) return;
  const DataSetState state = table_->State();
  if (state != DataSetState::Edit && state != DataSetState::Insert) return;
  try {
    table_->Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TEditEDITableForm::closeEvent(QCloseEvent* event) {
  PostPending();
  table_->Close();
  QDialog::closeEvent(event);
}

// Escape ends a dialog through reject, so the row must be posted here as well. When one closing
// passes through both functions, the second call of PostPending returns at once because the table
// is no longer active.
void TEditEDITableForm::reject() {
  PostPending();
  table_->Close();
  QDialog::reject();
}

// Goes through close so that closeEvent posts the pending row.
void TEditEDITableForm::ExitBitBtnClick() { close(); }

std::string TEditEDITableForm::CurrentShape() const {
  // A row being inserted into an empty table counts as a row, although the table still reports
  // itself empty.
  if (!table_->Active() || (table_->IsEmpty() && table_->State() != DataSetState::Insert)) return {};
  Field* shape = table_->FindField("Shape");
  return shape == nullptr ? std::string() : shape->AsString();
}

void TEditEDITableForm::ShowRow() {
  // While this flag is set, a scroll event does not start ShowRow again and the click handlers do
  // nothing.
  filling_ = true;
  boxes_->Show();
  const bool hasRow = table_->Active() && (!table_->IsEmpty() || table_->State() == DataSetState::Insert);
  Field* mode = hasRow ? table_->FindField("Mode") : nullptr;
  Field* loop = hasRow ? table_->FindField("IsLoop") : nullptr;
  // An index of -1 leaves the combo box without a selection when there is no row or no Mode field.
  ModeDBCBox->setCurrentIndex(mode != nullptr ? ModeItemIndex(mode->AsString()) : -1);
  ShapeDBCBox->setCurrentIndex(ShapeItemIndex(CurrentShape()));
  IsLoopDBCBox->setChecked(loop != nullptr && loop->AsString() == "T");
  filling_ = false;
  // Must follow the filling of the boxes, because the layout is worked out from the text in
  // EntryNo and LookupDB.
  ApplyLayout(CurrentShape());
}

void TEditEDITableForm::ApplyLayout(const std::string& shape) {
  // Kept for ApplyLookupRule, which runs again when a box is left and needs the shape the layout
  // was made for.
  currentShape_ = shape;
  // The texts are taken from the boxes and not from the table, so a value just typed already
  // counts.
  const EDIEditorLayout layout =
      LayoutForShape(shape, Big5FromQt(EntryNoDBEdit->text()), Big5FromQt(LookupDBEdit->text()));
  for (const auto& [field, column] : kLaidOutFields) {
    QLineEdit* edit = boxes_->Box(field);
    QLabel* label = LabelOf(field);
    edit->setVisible(layout.Shows(column));
    label->setVisible(layout.Shows(column));
    label->setText(QtFromBig5(layout.LabelOf(column)));
  }
  // QLineEdit cuts a longer text when its limit is lowered, so changing to a one-letter format
  // shortens what the box shows.
  FormatDBEdit->setMaxLength(layout.FormatOneLetter ? 1 : 40);
  NoteLabel->setVisible(layout.NoteShown);
  IsLoopDBCBox->setVisible(layout.IsLoopShown);
  ApplyLookupRule();
}

// Works the layout out again but touches only the three lookup fields, so leaving a box does not
// disturb the rest of the window.
void TEditEDITableForm::ApplyLookupRule() {
  const EDIEditorLayout layout =
      LayoutForShape(currentShape_, Big5FromQt(EntryNoDBEdit->text()), Big5FromQt(LookupDBEdit->text()));
  const std::pair<const char*, bool> lookups[] = {{"LookupDB", layout.LookupDBShown},
                                                  {"LookupKey", layout.LookupKeyShown},
                                                  {"ResultField", layout.ResultFieldShown}};
  for (const auto& [field, shown] : lookups) {
    boxes_->Box(field)->setVisible(shown);
    LabelOf(field)->setVisible(shown);
  }
}

void TEditEDITableForm::EDITableAfterScroll() {
  if (!filling_) ShowRow();
}

// A new row follows the table's last one by 10, with its segment name.
void TEditEDITableForm::EDITableAfterInsert() {
  // Keeps its default values if the table is empty or the read below fails, so the insert goes on
  // either way.
  NewConversionRow next;
  try {
    // The last row is read through a second, read-only table, because moving the cursor of table_
    // would leave the row being inserted.
    Table last(table_->TableName(), table_->DatabaseName());
    last.SetOpenMode(OpenMode::ReadOnly);
    last.Open();
    if (!last.IsEmpty()) {
      last.Last();
      const TReadDataRec lastRow = ReadConversionRow(last);
      next = NextConversionRow(&lastRow);
    }
  } catch (const DbError&) {
  }
  table_->FieldByName("SerialNo").SetAsInteger(next.SerialNo);
  table_->FieldByName("Mark").SetAsString(next.Mark);
  table_->FieldByName("Mode").SetAsString("M");
  table_->FieldByName("Shape").SetAsString("F");
  // Called after the presets are set, so that the boxes and the layout show them. The focus then
  // goes to the number, which the user may want to change first.
  ShowRow();
  SerialNoDBEdit->setFocus();
}

void TEditEDITableForm::ShapeDBCBoxClick(int item) {
  if (filling_ || !table_->Active()) return;
  try {
    // A browsed row must be put into edit state before a field can be set; a row already being
    // edited or inserted is written to directly. In an empty table there is nothing to change.
    if (table_->State() == DataSetState::Browse) {
      if (table_->IsEmpty()) return;
      table_->Edit();
    }
    IsLoopDBCBox->setVisible(false);
    table_->FieldByName("Shape").SetAsString(ShapeLetterOfItem(item));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Uses the letter just picked, so the fields change at once without waiting for the row to be
  // posted. This also settles whether the loop box, hidden above, is shown again.
  ApplyLayout(ShapeLetterOfItem(item));
}

// Follows the same steps as the shape handler, but Mode has no part in the layout, so nothing is
// shown or hidden afterwards.
void TEditEDITableForm::ModeDBCBoxClick(int item) {
  if (filling_ || !table_->Active()) return;
  try {
    if (table_->State() == DataSetState::Browse) {
      if (table_->IsEmpty()) return;
      table_->Edit();
    }
    table_->FieldByName("Mode").SetAsString(ModeLetterOfItem(item));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TEditEDITableForm::IsLoopDBCBoxClick(bool checked) {
  if (filling_ || !table_->Active()) return;
  try {
    if (table_->State() == DataSetState::Browse) {
      if (table_->IsEmpty()) return;
      table_->Edit();
    }
    // Clearing the box stores F and not null; ShowRow ticks it only for T.
    table_->FieldByName("IsLoop").SetAsString(checked ? "T" : "F");
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TEditEDITableForm::DBEditExit() { ApplyLookupRule(); }

void TEditEDITableForm::LookupDBEditExit() {
  // The rule comes first because it may have just shown or hidden the key box, and the focus
  // should move there only if it is shown.
  ApplyLookupRule();
  if (LookupKeyDBEdit->isVisibleTo(this)) LookupKeyDBEdit->setFocus();
}

// Acts on the loss of focus and then passes the event on, so the box still gets its own handling
// of it.
bool TEditEDITableForm::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (object == EntryNoDBEdit) DBEditExit();
    if (object == LookupDBEdit) LookupDBEditExit();
  }
  return QDialog::eventFilter(object, event);
}

void OpenEDITableEditor(QWidget* parent, const std::string& tableName, const std::string& message) {
  OpenEDITableEditorTitled(parent, tableName, Utf8ToBig5("編輯 EDI ") + message + Utf8ToBig5(" 轉換表"));
}

void OpenEDITableEditorTitled(QWidget* parent, const std::string& tableName, const std::string& title) {
  TEditEDITableForm form(parent);
  // Table and title are both set before exec, since showing the window opens the one and copies
  // the other. The call returns only when the window is closed, so the form can live on the stack.
  form.SetEDITable({}, tableName);
  form.TitleLB->setText(QtFromBig5(LocalizeWording(title)));
  form.exec();
}

}  // namespace vyr
