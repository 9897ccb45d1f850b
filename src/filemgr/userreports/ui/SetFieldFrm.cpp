/*
 * Shows the user columns in a grid for editing and rebuilds FileXRep from them. Rows come in
 * through ReloadRows and AddRow and leave through Rows, which hands them to RebuildFileXRep. A
 * column's type is shown as a word while its letter stays in the cell's Qt::UserRole. The grid's
 * itemChanged handler turns typed types into letters and checks typed order numbers, and loading_
 * keeps the form's own writes out of that handler. changed_ marks edits not yet built into
 * FileXRep: it decides whether OK rebuilds and whether closing asks first.
 */
#include "filemgr/userreports/ui/SetFieldFrm.h"

#include <algorithm>
#include <functional>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The values are the grid's column indexes, so they must follow the order of the header labels and
// the count of 4 given to the grid.
enum Column { kSeq, kName, kType, kSize };

// The result is Big5 and trimmed, so it compares directly with the names held in UserColumnRow; a
// cell without an item reads as empty.
std::string FieldGridText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item == nullptr ? std::string() : Trim(Big5FromQt(item->text()));
}

// The number that orders the columns; the one it had before an edit is kept
// to go back to.
int RowSeq(const QTableWidget* grid, int row) {
  // A text that is no number reads as 0, as a missing cell does.
  const QTableWidgetItem* item = grid->item(row, kSeq);
  return item == nullptr ? 0 : item->data(Qt::EditRole).toInt();
}

// EditRole is what the grid shows and sorts by, kept as an int so that 20 comes before 100;
// UserRole is the copy SeqEdited goes back to. Each setData on a cell in the grid fires
// itemChanged, so callers raise loading_ first.
void SetRowSeq(QTableWidgetItem* item, int seq) {
  item->setData(Qt::EditRole, seq);
  item->setData(Qt::UserRole, seq);
}

// The type column picks its word from a list (a letter typed still counts).
class TypePickDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The box is editable, so a letter can be typed instead of picking a word.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->setObjectName("TypePickList");
    box->setEditable(true);
    for (const char* letter : {"A", "N", "I", "D", "M"}) box->addItem(QtFromBig5(UserColumnTypeWord(letter)));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::DisplayRole).toString());
  }
  // The text is passed on as typed or picked; turning it into a letter and back into a word is
  // left to the grid's itemChanged handler.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }
};

}  // namespace

TSetFieldFrm::TSetFieldFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SetFieldFrm");
  setWindowTitle(Caption("設定 [進階自定報表] 的資料庫欄位"));
  resize(460, 420);
  auto* layout = new QVBoxLayout(this);
  DBStructGrid = new QTableWidget(0, 4, this);
  DBStructGrid->setObjectName("DBStructGrid");
  DBStructGrid->setHorizontalHeaderLabels(
      {Caption("序號"), Caption("欄 位 名 稱"), Caption("型別"), Caption("長度")});
  DBStructGrid->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
  // setItemDelegateForColumn does not take ownership, so the grid is made the delegate's parent to
  // have it deleted along with it.
  DBStructGrid->setItemDelegateForColumn(kType, new TypePickDelegate(DBStructGrid));
  DBStructGrid->setToolTip(Caption("型別: 字串、實數、整數、日期、筆記 (或 A、N、I、D、M)"));
  layout->addWidget(DBStructGrid, 1);
  // The list's navigator: moves, a row inserted at the current one, the
  // current row deleted, edited, its typing kept or dropped, and the list
  // read again as stored.
  auto* navigator = new QWidget(this);
  navigator->setObjectName("DBStructDBNavigator");
  auto* moves = new QHBoxLayout(navigator);
  moves->setContentsMargins(0, 0, 0, 0);
  const auto move = [this](int row) {
    // Needed before the clamp: with no rows the upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    if (DBStructGrid->rowCount() == 0) return;
    row = std::clamp(row, 0, DBStructGrid->rowCount() - 1);
    // With no current column (-1), or with the order number current, the move lands on the name
    // column.
    DBStructGrid->setCurrentCell(row, std::max(DBStructGrid->currentColumn(), static_cast<int>(kName)));
  };
  // Post has no store step: giving the grid the focus takes it from an open cell editor, which
  // then commits its text to the cell. FileXRep itself changes only through GenTableBtnClick.
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"First", [move] { move(0); }},
      {"Prior", [this, move] { move(DBStructGrid->currentRow() - 1); }},
      {"Next", [this, move] { move(DBStructGrid->currentRow() + 1); }},
      {"Last", [this, move] { move(DBStructGrid->rowCount() - 1); }},
      {"Insert", [this] { InsertRowHere(); }},
      {"Delete", [this] { DeleteBtnClick(); }},
      {"Edit",
       [this] {
         if (QTableWidgetItem* item = DBStructGrid->currentItem()) DBStructGrid->editItem(item);
       }},
      {"Post", [this] { DBStructGrid->setFocus(); }},
      {"Cancel", [this] { DropTyping(); }},
      {"Refresh", [this] { ReloadRows(); }},
  };
  for (const auto& [name, run] : actions) {
    auto* button = new QToolButton(navigator);
    button->setObjectName(QString("Nav") + name);
    LabelNavigatorButton(button, name);
    // connect keeps its own copy of the function, so the local array may go when the constructor
    // ends.
    connect(button, &QToolButton::clicked, this, run);
    moves->addWidget(button);
  }
  layout->addWidget(navigator);
  auto* buttons = new QHBoxLayout;
  QPushButton* rebuild = CaptionButton(this, "GenTableBtn", "重建資料庫", false);
  QPushButton* ok = CaptionButton(this, "OkBtn", "確 定 (&O)", false);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addStretch();
  buttons->addWidget(rebuild);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(rebuild, &QPushButton::clicked, this, [this] { GenTableBtnClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  // QDialog::reject ends in done, so this button, Esc and the window's close box all get the
  // question about changes there.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(DBStructGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (loading_) return;
    changed_ = true;
    if (item->column() == kSeq) {
      SeqEdited(item);
      return;
    }
    // A name or size needs no more work here, since Rows reads both from the cell text.
    if (item->column() != kType) return;
    // A typed type is stored as its letter and shown as its word; the size
    // follows the type.
    const int row = item->row();
    // The type is left blank for SetUserColumnType to fill in; the present size goes along because
    // that call may change it too.
    UserColumnRow column{FieldGridText(DBStructGrid, row, kName), "",
                         TextToIntDef(FieldGridText(DBStructGrid, row, kSize), 0)};
    SetUserColumnType(column, Trim(Big5FromQt(item->text())));
    // The three writes below would each fire itemChanged and come back into this handler.
    loading_ = true;
    item->setText(column.Type.empty() ? QString() : QtFromBig5(UserColumnTypeWord(column.Type)));
    item->setData(Qt::UserRole, QString::fromStdString(column.Type));
    DBStructGrid->item(row, kSize)->setText(column.Size > 0 ? QString::number(column.Size) : QString());
    loading_ = false;
  });
  PrepareForm(this);
  // Comes last because it needs the finished grid, and it leaves changed_ false for the fresh
  // list.
  ReloadRows();
}

void TSetFieldFrm::ReloadRows() {
  loading_ = true;
  DBStructGrid->setRowCount(0);
  // Numbers come from the place in the list, not from storage: with two rows present the third
  // goes in at index 2 with number 30.
  for (const UserColumnRow& row : LoadUserColumns())
    AddRow(row, DBStructGrid->rowCount(), (DBStructGrid->rowCount() + 1) * 10);
  loading_ = false;
  changed_ = false;
  if (DBStructGrid->rowCount() > 0) DBStructGrid->setCurrentCell(0, kName);
}

// Closes the open editor without committing it, so the cell keeps its earlier value. closeEditor
// is a protected slot of the view, hence the call by name.
void TSetFieldFrm::DropTyping() {
  const QModelIndex at = DBStructGrid->currentIndex();
  QWidget* editor = at.isValid() ? DBStructGrid->indexWidget(at) : nullptr;
  if (editor != nullptr)
    QMetaObject::invokeMethod(
        DBStructGrid, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
}

// Reached from the itemChanged handler after the new number is already in the cell, so refusing it
// means writing the old one back from Qt::UserRole.
void TSetFieldFrm::SeqEdited(QTableWidgetItem* item) {
  bool number = false;
  const int seq = item->data(Qt::EditRole).toInt(&number);
  bool repeated = false;
  for (int row = 0; row < DBStructGrid->rowCount(); ++row)
    repeated = repeated || (row != item->row() && RowSeq(DBStructGrid, row) == seq);
  loading_ = true;
  if (repeated || !number) {
    // The number is the list's key: a repeated one goes back.
    item->setData(Qt::EditRole, item->data(Qt::UserRole));
    // Lowered before the message box, which runs its own event loop.
    loading_ = false;
    if (repeated) ShowMessageBox("欄位 [序號] 重複 !"_b5, mtError, mbOK);
    return;
  }
  // Writing both roles makes the accepted number the one a later refusal goes back to.
  SetRowSeq(item, seq);
  DBStructGrid->sortItems(kSeq);
  // Sorting moves the items but keeps the pointers valid, so item->row() is now the new place:
  // with 10, 20, 30 and the last retyped as 15, the current row becomes 1.
  DBStructGrid->setCurrentCell(item->row(), kSeq);
  loading_ = false;
}

int TSetFieldFrm::InsertSeqHere() {
  const int rows = DBStructGrid->rowCount();
  bool tens = true;
  // One number that is no multiple of 10 is enough to have all rows renumbered; otherwise number -
  // 5 might be taken already.
  for (int row = 0; row < rows; ++row) tens = tens && RowSeq(DBStructGrid, row) % 10 == 0;
  if (!tens) {
    // Renumbering is no typing: without the flag each row would go through SeqEdited and might be
    // refused as a repeat halfway.
    loading_ = true;
    for (int row = 0; row < rows; ++row) SetRowSeq(DBStructGrid->item(row, kSeq), (row + 1) * 10);
    loading_ = false;
  }
  const int current = DBStructGrid->currentRow();
  // With no current row, or the last one current, the new row goes to the end: 10 in an empty
  // list, else the last number plus 10.
  if (current < 0 || current >= rows - 1) return rows == 0 ? 10 : RowSeq(DBStructGrid, rows - 1) + 10;
  // Halfway between two steps of 10, so it is free. With 10, 15, 20 and the second row current,
  // the rows first become 10, 20, 30 and the result is 15.
  return RowSeq(DBStructGrid, current) - 5;
}

void TSetFieldFrm::InsertRowHere() {
  // The new row takes the number proposed for the current place: after the
  // last row, else just before the current one.
  const int seq = InsertSeqHere();
  const int current = DBStructGrid->currentRow();
  // The same test as in InsertSeqHere, so that place and number agree: in 10, 20, 30 with the
  // second row current, 15 goes in at index 1.
  const int at = current < 0 || current >= DBStructGrid->rowCount() - 1 ? DBStructGrid->rowCount() : current;
  AddRow({}, at, seq);
  // AddRow works with loading_ raised, so the itemChanged handler does not set this.
  changed_ = true;
  DBStructGrid->setCurrentCell(at, kName);
  DBStructGrid->editItem(DBStructGrid->item(at, kName));
}

void TSetFieldFrm::AddRow(const UserColumnRow& row, int at, int seq) {
  // The earlier value is put back at the end, because ReloadRows calls this in a loop with the
  // flag raised and needs it to stay so.
  const bool wasLoading = loading_;
  loading_ = true;
  DBStructGrid->insertRow(at);
  auto* number = new QTableWidgetItem;
  SetRowSeq(number, seq);
  DBStructGrid->setItem(at, kSeq, number);
  DBStructGrid->setItem(at, kName, new QTableWidgetItem(QtFromBig5(row.Name)));
  auto* type = new QTableWidgetItem(row.Type.empty() ? QString() : QtFromBig5(UserColumnTypeWord(row.Type)));
  // Rows takes the letter from here, never from the word shown.
  type->setData(Qt::UserRole, QString::fromStdString(row.Type));
  DBStructGrid->setItem(at, kType, type);
  // A size of 0 is shown as blank, and Rows reads a blank back as 0.
  DBStructGrid->setItem(at, kSize,
                        new QTableWidgetItem(row.Size > 0 ? QString::number(row.Size) : QString()));
  loading_ = wasLoading;
}

std::vector<UserColumnRow> TSetFieldFrm::Rows() const {
  std::vector<UserColumnRow> rows;
  for (int row = 0; row < DBStructGrid->rowCount(); ++row) {
    UserColumnRow column;
    column.Name = FieldGridText(DBStructGrid, row, kName);
    const QTableWidgetItem* type = DBStructGrid->item(row, kType);
    column.Type = type == nullptr ? std::string() : type->data(Qt::UserRole).toString().toStdString();
    column.Size = TextToIntDef(FieldGridText(DBStructGrid, row, kSize), 0);
    // A row left without name or type is no column.
    if (column.Name.empty() && column.Type.empty()) continue;
    // A row with only a name or only a type is kept for RebuildFileXRep to judge. Skipped rows
    // shift the indexes: from a, blank, b in the grid, b is index 1 here but grid row 2.
    rows.push_back(column);
  }
  return rows;
}

void TSetFieldFrm::AddBtnClick() {
  const int rows = DBStructGrid->rowCount();
  // The row goes to the end whatever row is current, so no renumbering is needed.
  AddRow({}, rows, rows == 0 ? 10 : RowSeq(DBStructGrid, rows - 1) + 10);
  changed_ = true;
  DBStructGrid->setCurrentCell(DBStructGrid->rowCount() - 1, kName);
  DBStructGrid->editItem(DBStructGrid->item(DBStructGrid->rowCount() - 1, kName));
}

void TSetFieldFrm::DeleteBtnClick() {
  const int row = DBStructGrid->currentRow();
  if (row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The other numbers stay as they are: 10, 20, 30 without the middle row is 10, 30. Removing a
  // row fires no itemChanged, so changed_ is set by hand.
  DBStructGrid->removeRow(row);
  changed_ = true;
}

// There are three outcomes: a problem in one row of the list, a failure of the rebuild itself, or
// success. Only success clears changed_, so after the other two OK tries again and closing still
// asks.
bool TSetFieldFrm::GenTableBtnClick() {
  // Kept for the whole call because Problem.Row is an index into this vector, not into the grid.
  const std::vector<UserColumnRow> rows = Rows();
  const UserColumnRebuild result = RebuildFileXRep(rows);
  if (result.Problem.Row >= 0) {
    ShowMessageBox(result.Problem.Message, mtError, mbOK);
    // The grid's rows skip the blank ones: find the row by its name.
    for (int row = 0; row < DBStructGrid->rowCount(); ++row)
      if (FieldGridText(DBStructGrid, row, kName) == rows[static_cast<std::size_t>(result.Problem.Row)].Name)
        DBStructGrid->setCurrentCell(row, kName);
    DBStructGrid->setFocus();
    return false;
  }
  if (!result.Done) {
    ShowMessageBox(result.Error, mtError, mbOK);
    return false;
  }
  ShowMessageBox(result.Message, mtInformation, mbOK);
  changed_ = false;
  return true;
}

void TSetFieldFrm::OkBtnClick() {
  // An unchanged list closes without a rebuild; a failed rebuild leaves the form open with the
  // rows as typed.
  if (!changed_ || GenTableBtnClick()) {
    // accept comes back through done, which closes without asking when this is set.
    closing_ = true;
    accept();
  }
}

void TSetFieldFrm::done(int result) {
  if (closing_ || !changed_) {
    QDialog::done(result);
    return;
  }
  const int answer = ShowMessageBox(
      "欄位的定義已被更改，是否重建資料庫 ?\r\n\r\n重建資料庫後並離開，請按 [是]  \r\n不重建資料庫並離開，請按 [否]   \r\n返回原視窗繼續作業，請按 [取消]"_b5,
      mtConfirmation, mbYes | mbNo | mbCancel);
  if (answer == mrCancel) return;
  // A failed rebuild keeps the form open. Answering No closes it with FileXRep left as it was and
  // the edits dropped.
  if (answer == mrYes && !GenTableBtnClick()) return;
  QDialog::done(result);
}

}  // namespace vyr
