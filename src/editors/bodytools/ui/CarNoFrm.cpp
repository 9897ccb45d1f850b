/*
 * Edits the body and engine numbers of an item's vehicles in a two-column grid, and supplies the
 * row navigator that the larger vehicle data window shares. RunCarNoForm passes the caller's
 * values to SetValues, runs the window and copies Result back after OK. Until then edits live only
 * in the widgets. changed_ decides whether Cancel asks first, and loading_ keeps the filling of
 * the grid from setting it.
 */
#include "editors/bodytools/ui/CarNoFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/bodytools/VehicleNumbers.h"
#include "editors/bodytools/ui/HelpKey.h"
#include "editors/bodytools/ui/ReadOnlyWindow.h"
#include "editors/bodytools/ui/ToolGridNavigator.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QPushButton* VehicleButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// Builds the navigator around the given grid. Its insert and delete actions each hold their own
// copy of rowsChanged, so they do not depend on the caller's function object staying alive; what
// that function captures must still outlive the navigator.
GridRowNavigator* VehicleNavigator(QWidget* window, QTableWidget* grid, std::function<void()> rowsChanged,
                                   std::function<void()> shown) {
  return ToolGridNavigator(
      window, "DataDBNavigator", grid,
      {"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"},
      [grid, rowsChanged] {
        InsertGridRow(grid);
        rowsChanged();
      },
      [grid, rowsChanged] {
        // The row test comes first, so with no current row nothing is asked and nothing is
        // removed.
        if (grid->currentRow() < 0 ||
            ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
          return;
        grid->removeRow(grid->currentRow());
        // Removing a row raises no itemChanged signal, so the owner has to be told here or it
        // would miss the change.
        rowsChanged();
      },
      std::move(shown));
}

TCarNoFrm::TCarNoFrm(QWidget* parent) : QDialog(parent) {
  AddHelpKey(this, 1035);
  setObjectName("CarNoFrm");
  setWindowTitle(QString::fromUtf8("車輛車身號碼"));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName("DataDBGrid");
  grid_->setHorizontalHeaderLabels({QString::fromUtf8("車輛車身號碼"), QString::fromUtf8("引擎號碼")});
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(grid_);
  auto* navigation = new QHBoxLayout;
  navigator_ = VehicleNavigator(
      this, grid_, [this] { changed_ = true; }, [this] { ShowRecordLabel(); });
  recordLabel_ = new QLabel(this);
  recordLabel_->setObjectName("RecordLabel");
  navigation->addWidget(navigator_, 1);
  navigation->addWidget(recordLabel_);
  layout->addLayout(navigation);
  copyBox_ = new QCheckBox(QString::fromUtf8("報單貨品名稱自動拷貝車身號碼"), this);
  copyBox_->setObjectName("CopyCarNo10830CBox");
  layout->addWidget(copyBox_);
  auto* buttons = new QHBoxLayout;
  auto* ok = VehicleButton(this, "確 定 (&O)", "OKBtn");
  auto* cancel = VehicleButton(this, "取 消 (&X)", "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TCarNoFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TCarNoFrm::CancelBtnClick);
  // The signal also comes from SetValues filling the cells; loading_ separates that from typing by
  // the user.
  connect(grid_, &QTableWidget::itemChanged, this, [this] {
    if (!loading_) changed_ = true;
  });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowRecordLabel(); });
  resize(480, 360);
  PrepareForm(this);
}

// Result takes a full copy first, because OKBtnClick later needs the size limits in it and
// overwrites only the numbers and the copy choice. Clearing changed_ after the filling makes the
// shown values the starting point for Cancel.
void TCarNoFrm::SetValues(const VehicleNumbersDialog& values) {
  Result = values;
  loading_ = true;
  const std::vector<VehicleRow> rows = VehicleRowsOf(values.BodyNumbers, values.EngineNumbers);
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    grid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(rows[static_cast<std::size_t>(row)].BodyNo)));
    grid_->setItem(row, 1, new QTableWidgetItem(QtFromBig5(rows[static_cast<std::size_t>(row)].EngineNo)));
  }
  copyBox_->setChecked(values.CopyToDescription);
  if (values.ReadOnly) ShowWindowReadOnly(*this);
  loading_ = false;
  changed_ = false;
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  // Needed for an empty list as well, where no cell becomes current and no signal refreshes the
  // label.
  ShowRecordLabel();
  grid_->setFocus();
}

// Turns the 0-based row into a 1-based position: row 0 of 4 is passed as 1 and 4, and no current
// row (-1) as 0.
void TCarNoFrm::ShowRecordLabel() {
  const int count = grid_->rowCount();
  recordLabel_->setText(
      QString::fromStdString(VehicleRecordLabel(grid_->currentRow() + 1, count, navigator_->Inserting())));
}

// Leaves the deletion to the navigator, so the grid has one path for removing rows, and refreshes
// the position afterwards.
void TCarNoFrm::DeleteRow() {
  navigator_->Delete();
  ShowRecordLabel();
}

void TCarNoFrm::OKBtnClick() {
  std::vector<VehicleRow> rows;
  // A cell without an item counts as empty text; the rest is converted from the grid's Unicode to
  // Big5, the encoding of the lists.
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item == nullptr ? std::string() : Utf8ToBig5(item->text().toStdString());
  };
  for (int row = 0; row < grid_->rowCount(); ++row) rows.push_back({cell(row, 0), cell(row, 1)});
  // Passes the limits held in Result along with the rows and has the lists in Result rewritten,
  // which is what RunCarNoForm hands back.
  TakeVehicleRows(rows, Result.BodyNoSize, Result.EngineNoSize, Result.BodyNumbers, Result.EngineNumbers);
  Result.CopyToDescription = copyBox_->isChecked();
  accept();
}

// Without changes the window closes at once; otherwise only Yes closes it.
void TCarNoFrm::CancelBtnClick() {
  if (changed_ && ShowMessageBox("您尚未存檔，確定要取消嗎 ?"_b5, mtInformation, mbYes | mbNo) != mrYes)
    return;
  reject();
}

void TCarNoFrm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool alt = event->modifiers() & Qt::AltModifier;
  // Esc asks as Cancel does instead of closing at once.
  if (key == Qt::Key_Escape || (alt && key == Qt::Key_X)) {
    CancelBtnClick();
    return;
  }
  // Taken before the base class, which would answer Enter by clicking the dialog's default button.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || (alt && key == Qt::Key_O)) {
    OKBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The caller's structure is replaced only after OK; on Cancel it keeps its values, even if the
// grid was edited.
int RunCarNoForm(VehicleNumbersDialog& dialog) {
  TCarNoFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
