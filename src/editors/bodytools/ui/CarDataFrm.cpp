/*
 * Edits the vehicles of an item and its named data fields in two grids of one modal window. The
 * caller sets the inherited members first; ShowModal copies them into the widgets, and OK writes
 * the widgets back into the same members, while Cancel leaves them as they were. Fields are
 * matched by position: fields_ gives the labels and FieldTable the data, row for row. Two flags
 * steer the closing question: changed_ records edits to the vehicle grid, and loading_ keeps the
 * window's own filling from counting as one.
 */
#include "editors/bodytools/ui/CarDataFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/VehicleNumbers.h"
#include "editors/bodytools/ui/CarNoFrm.h"
#include "editors/bodytools/ui/ReadOnlyWindow.h"
#include "editors/bodytools/ui/ToolGridNavigator.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Columns of the field grid; the order must match the heading labels set in the constructor.
enum CarFieldColumn { kCarFNoColumn = 0, kCarFNameColumn, kCarDataColumn };

// Auto-default is off so that Enter is not turned into a click on whichever button has the focus;
// keyPressEvent treats Enter as OK.
QPushButton* CarDataButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// QTableWidget returns null for a cell that was never given an item, so such a cell reads as empty
// text.
std::string CarGridCell(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item == nullptr ? std::string() : Big5FromQt(item->text());
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. These fields take the numbers 46 to 55.
const std::vector<BlockField>& FixedCarFields() {
  static const std::vector<BlockField> fields = {
      {46, "型式年份"_b5},   {47, "車型"_b5}, {48, "使用無鉛汽油"_b5}, {49, "左駕駛"_b5}, {50, "排檔代碼"_b5},
      {51, "觸媒轉化器"_b5}, {52, "車門"_b5}, {53, "排氣量"_b5},       {54, "汽缸數"_b5}, {55, "座位數"_b5},
  };
  return fields;
}

// Sets up the field lists and the widgets but shows no values yet; that waits for ShowValues, so
// the caller can fill the members in between.
TCarDataFrm::TCarDataFrm(const std::string& blockName, QWidget* parent) : QDialog(parent) {
  setObjectName("CarDataFrm");
  setWindowTitle(QString::fromUtf8("車輛報單資料"));
  fields_ = FixedCarFields();
  for (const BlockField& field : ReadBlockFields(blockName.empty() ? std::string("CarEditor") : blockName))
    fields_.push_back(field);
  // One data row is added per field, in the order of fields_. ShowValues finds the label of a row
  // by its index, so both lists must keep this order.
  for (const BlockField& field : fields_) FieldTable.push_back({field.FNo, {}});

  auto* layout = new QVBoxLayout(this);
  carGrid_ = new QTableWidget(0, 2, this);
  carGrid_->setObjectName("DataDBGrid");
  carGrid_->setHorizontalHeaderLabels({QString::fromUtf8("車輛車身號碼"), QString::fromUtf8("引擎號碼")});
  carGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(carGrid_);
  auto* navigation = new QHBoxLayout;
  carNavigator_ = VehicleNavigator(
      this, carGrid_, [this] { changed_ = true; }, [this] { ShowRecordLabel(); });
  recordLabel_ = new QLabel(this);
  recordLabel_->setObjectName("RecordLabel");
  navigation->addWidget(carNavigator_, 1);
  navigation->addWidget(recordLabel_);
  layout->addLayout(navigation);
  copyBox_ = new QCheckBox(QString::fromUtf8("報單貨品名稱自動拷貝車身號碼"), this);
  copyBox_->setObjectName("CopyCarNo10830CBox");
  layout->addWidget(copyBox_);

  fieldGrid_ = new QTableWidget(0, 3, this);
  fieldGrid_->setObjectName("FieldDBGrid");
  fieldGrid_->setHorizontalHeaderLabels(
      {QString::fromUtf8("號碼"), QString::fromUtf8("欄位名稱"), QString::fromUtf8("資料")});
  // The label and data columns share out the grid's width as it is resized.
  fieldGrid_->installEventFilter(this);
  layout->addWidget(fieldGrid_);
  // The field list's rows are the fields: none is added or taken away.
  layout->addWidget(ToolGridNavigator(this, "FieldDBNavigator", fieldGrid_,
                                      {"First", "Prior", "Next", "Last", "Post", "Cancel"}));
  auto* blockRow = new QHBoxLayout;
  blockRow->addWidget(new QLabel(QString::fromUtf8("自動產生貨品名稱的區塊名稱"), this));
  blockEdit_ = new QLineEdit(this);
  blockEdit_->setObjectName("BlockName10860Edit");
  blockRow->addWidget(blockEdit_);
  layout->addLayout(blockRow);

  auto* buttons = new QHBoxLayout;
  auto* ok = CarDataButton(this, "確 定 (&O)", "OKBtn");
  auto* cancel = CarDataButton(this, "取 消 (&X)", "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TCarDataFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TCarDataFrm::CancelBtnClick);
  // Filling cells with setItem also raises itemChanged, hence the test of loading_; without it a
  // freshly opened window would already count as changed.
  connect(carGrid_, &QTableWidget::itemChanged, this, [this] {
    if (!loading_) changed_ = true;
  });
  // Connected after the navigator and the label exist, because ShowRecordLabel uses both.
  connect(carGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowRecordLabel(); });
  resize(620, 560);
  PrepareForm(this);
}

// Fills the widgets from the members. loading_ is held during the filling, and changed_ is cleared
// at the end, so only later edits lead to the question on Cancel.
void TCarDataFrm::ShowValues() {
  loading_ = true;
  const std::vector<VehicleRow> rows = VehicleRowsOf(BodyNumbers, EngineNumbers);
  carGrid_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    carGrid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(rows[static_cast<std::size_t>(row)].BodyNo)));
    carGrid_->setItem(row, 1, new QTableWidgetItem(QtFromBig5(rows[static_cast<std::size_t>(row)].EngineNo)));
  }
  fieldGrid_->setRowCount(static_cast<int>(FieldTable.size()));
  for (int row = 0; row < static_cast<int>(FieldTable.size()); ++row) {
    const auto index = static_cast<std::size_t>(row);
    // Only the data may be typed: number and label stay as the block gives them.
    auto* number = new QTableWidgetItem(QString::number(FieldTable[index].FNo));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    // FieldTable may hold more rows than fields_ has names; a row beyond them gets an empty label
    // instead of reading past the end.
    auto* label = new QTableWidgetItem(index < fields_.size() ? QtFromBig5(fields_[index].FName) : QString());
    label->setFlags(label->flags() & ~Qt::ItemIsEditable);
    fieldGrid_->setItem(row, kCarFNoColumn, number);
    fieldGrid_->setItem(row, kCarFNameColumn, label);
    fieldGrid_->setItem(row, kCarDataColumn, new QTableWidgetItem(QtFromBig5(FieldTable[index].Data)));
  }
  copyBox_->setChecked(CopyCarNo10830);
  blockEdit_->setText(QtFromBig5(BlockName10860));
  loading_ = false;
  changed_ = false;
  if (carGrid_->rowCount() > 0) carGrid_->setCurrentCell(0, 0);
  // Called directly because an empty vehicle grid has no cell to make current, and so no signal
  // would set the label.
  ShowRecordLabel();
  fieldGrid_->setFocus();
}

// The values are loaded on showing, not in the constructor, so whatever the caller set since then
// appears. The read-only state is applied after the grids are filled.
int TCarDataFrm::ShowModal() {
  ShowValues();
  if (ReadOnly) ShowWindowReadOnly(*this);
  return exec() == QDialog::Accepted ? kDialogOK : kDialogCancel;
}

// Grid rows count from 0 and the label from 1. With the third of five rows current, currentRow()
// is 2 and the label gets 3 and 5; with no current row, -1 becomes 0.
void TCarDataFrm::ShowRecordLabel() {
  recordLabel_->setText(QString::fromStdString(
      VehicleRecordLabel(carGrid_->currentRow() + 1, carGrid_->rowCount(), carNavigator_->Inserting())));
}

// Deletes through the navigator instead of removing the grid row here, then brings the position
// label up to date.
void TCarDataFrm::DeleteVehicleRow() {
  carNavigator_->Delete();
  ShowRecordLabel();
}

// Collects both columns of each vehicle row and lets TakeVehicleRows turn them back into the two
// number lists, given the size limits of each. The members change only here, before the window is
// accepted.
void TCarDataFrm::OKBtnClick() {
  std::vector<VehicleRow> rows;
  for (int row = 0; row < carGrid_->rowCount(); ++row)
    rows.push_back({CarGridCell(*carGrid_, row, 0), CarGridCell(*carGrid_, row, 1)});
  TakeVehicleRows(rows, BodyNoSize, EngineNoSize, BodyNumbers, EngineNumbers);
  // Bounded by both the grid and FieldTable, so neither is read beyond its end. Only the data
  // column is read back, as number and label cannot be edited.
  for (int row = 0; row < fieldGrid_->rowCount() && row < static_cast<int>(FieldTable.size()); ++row)
    FieldTable[static_cast<std::size_t>(row)].Data = CarGridCell(*fieldGrid_, row, kCarDataColumn);
  CopyCarNo10830 = copyBox_->isChecked();
  BlockName10860 = Big5FromQt(blockEdit_->text());
  accept();
}

// The question comes only when changed_ is set; any answer other than Yes keeps the window open
// with its contents.
void TCarDataFrm::CancelBtnClick() {
  if (changed_ && ShowMessageBox("您尚未存檔，確定要取消嗎 ?"_b5, mtInformation, mbYes | mbNo) != mrYes)
    return;
  reject();
}

// Esc is caught before QDialog sees it, since the base class would close the window without the
// question. Keys not handled here go on to the base class.
void TCarDataFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    CancelBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, 1035);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (alt && event->key() == Qt::Key_O)) {
    OKBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The window is parented to the active window, which may be null; the returned pointer owns it,
// and deleting it also detaches it from its parent.
std::unique_ptr<CarDataWindow> MakeCarDataWindow(const std::string& blockName) {
  return std::make_unique<TCarDataFrm>(blockName, QApplication::activeWindow());
}

// Recomputes the widths when the field grid itself is resized. The event is then passed on, so the
// grid still does its own resizing.
bool TCarDataFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fieldGrid_ && event->type() == QEvent::Resize) {
    const FieldListWidths widths = FieldListColumnWidths(fieldGrid_->width(), 362, 132, 156);
    fieldGrid_->setColumnWidth(kCarFNameColumn, widths.Label);
    fieldGrid_->setColumnWidth(kCarDataColumn, widths.Data);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vyr
