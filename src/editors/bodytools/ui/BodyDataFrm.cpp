/*
 * Lets the user type the texts of a block's fields in a three-column grid, one field per row. The
 * constructor builds FieldTable from the block with empty texts; the caller may fill them before
 * ShowModal, which loads the grid and runs the window. OK copies the grid's texts back into
 * FieldTable, while Cancel leaves the table as it was. Texts are Big5 in the table and Unicode in
 * the grid.
 */
#include "editors/bodytools/ui/BodyDataFrm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "editors/bodytools/VehicleNumbers.h"
#include "editors/bodytools/ui/HelpKey.h"
#include "editors/bodytools/ui/ReadOnlyWindow.h"
#include "editors/bodytools/ui/ToolGridNavigator.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// Must match the order of the header labels and the column count of 3 given to the grid in the
// constructor.
enum BodyDataColumn { kFNoColumn = 0, kFNameColumn, kDataColumn };

}  // namespace

TBodyDataFrm::TBodyDataFrm(const std::string& blockName, QWidget* parent)
    : QDialog(parent), fields_(ReadBlockFields(blockName)) {
  AddHelpKey(this, 1035);
  setObjectName("BodyDataFrm");
  setWindowTitle(QString::fromUtf8("表身單行資料輸入視窗"));
  // One entry per field in the same order: FieldTable and fields_ are matched by index from here
  // on, so neither may be reordered or resized alone.
  for (const BlockField& field : fields_) FieldTable.push_back({field.FNo, {}});
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(0, 3, this);
  grid_->setObjectName("FieldDBGrid");
  grid_->setHorizontalHeaderLabels(
      {QString::fromUtf8("號碼"), QString::fromUtf8("欄位名稱"), QString::fromUtf8("資料")});
  // The label and data columns share out the grid's width as it is resized.
  grid_->installEventFilter(this);
  layout->addWidget(grid_);
  // The rows are the block's fields: none is added or taken away.
  layout->addWidget(ToolGridNavigator(this, "FieldDBNavigator", grid_,
                                      {"First", "Prior", "Next", "Last", "Post", "Cancel"}));
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("確 定 (&O)"), this);
  ok->setObjectName("OKBtn");
  auto* cancel = new QPushButton(QString::fromUtf8("取 消 (&X)"), this);
  cancel->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TBodyDataFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(720, 420);
  PrepareForm(this);
}

// Makes new items for all rows from FieldTable, so texts typed but not yet taken by OK are
// replaced. Number and name lose the editable flag, leaving only the data column open.
void TBodyDataFrm::ShowFieldTable() {
  // Rows are the block's fields: the user types only their texts.
  grid_->setRowCount(static_cast<int>(FieldTable.size()));
  for (int row = 0; row < static_cast<int>(FieldTable.size()); ++row) {
    const auto index = static_cast<std::size_t>(row);
    auto* number = new QTableWidgetItem(QString::number(FieldTable[index].FNo));
    auto* name = new QTableWidgetItem(QtFromBig5(fields_[index].FName));
    for (QTableWidgetItem* fixed : {number, name}) fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, kFNoColumn, number);
    grid_->setItem(row, kFNameColumn, name);
    grid_->setItem(row, kDataColumn, new QTableWidgetItem(QtFromBig5(FieldTable[index].Data)));
  }
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, kDataColumn);
}

// Row n of the grid goes back to entry n of the table; the double bound keeps the index inside
// both. A cell without an item counts as an empty text.
void TBodyDataFrm::OKBtnClick() {
  for (int row = 0; row < grid_->rowCount() && row < static_cast<int>(FieldTable.size()); ++row) {
    const QTableWidgetItem* item = grid_->item(row, kDataColumn);
    FieldTable[static_cast<std::size_t>(row)].Data =
        item == nullptr ? std::string() : Utf8ToBig5(item->text().toStdString());
  }
  accept();
}

// The grid is filled here and not in the constructor, so texts and the ReadOnly flag set in
// between take effect. Returns 1 after OK and 2 for any other way of closing.
int TBodyDataFrm::ShowModal() {
  ShowFieldTable();
  if (ReadOnly) ShowWindowReadOnly(*this);
  grid_->setFocus();
  return exec() == QDialog::Accepted ? 1 : 2;
}

std::unique_ptr<FieldTableWindow> MakeBodyDataWindow(const std::string& blockName) {
  return std::make_unique<TBodyDataFrm>(blockName, QApplication::activeWindow());
}

bool TBodyDataFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::Resize) {
    // Follows the grid's current width, and leaves the number column as it is. The event is then
    // passed on, so the grid still does its own resizing.
    const FieldListWidths widths = FieldListColumnWidths(grid_->width(), 558, 164, 320);
    grid_->setColumnWidth(kFNameColumn, widths.Label);
    grid_->setColumnWidth(kDataColumn, widths.Data);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vyr
