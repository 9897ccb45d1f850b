/*
 * Shows the packing table in a grid and turns the selected rows into one range text. The
 * constructor reads the table once, keeping the item marks in marks_ in grid row order;
 * TakenPackingRows uses them to find the rows to shade, and OKBtnClick looks the selected rows up
 * in them. PickPackingRange wraps the dialog for its callers, while AssignmentRowWarning is a
 * separate check on a grid passed to it.
 */
#include "editors/bodytools/ui/ShowPackingFrm.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/bodytools/PackingRangeTexts.h"
#include "editors/bodytools/ui/ToolGridNavigator.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

using namespace literals;

TShowPackingFrm::TShowPackingFrm(const std::vector<std::string>& takenRanges, QWidget* parent)
    : QDialog(parent) {
  setObjectName("ShowPackingFrm");
  setWindowTitle(QString::fromUtf8("裝箱單資料"));
  auto* layout = new QVBoxLayout(this);
  // Five entries for the five columns the grid is created with; a further field needs both
  // changed.
  static const std::pair<const char*, const char*> kColumns[] = {
      {"F1", "項次"}, {"F2", "箱   號"}, {"F4", "貨  品  名  稱"}, {"F5", "數    量"}, {"F6", "淨    重"}};
  grid_ = new QTableWidget(0, 5, this);
  grid_->setObjectName("PackingDBGrid");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList titles;
  for (const auto& column : kColumns) titles << QString::fromUtf8(column.second);
  grid_->setHorizontalHeaderLabels(titles);
  layout->addWidget(grid_);

  // The grid gets its rows only after the whole table is read, so a failure while reading leaves
  // it without any.
  RunWithDBErrorHandler("TShowPackingFrm.FormShow", [&] {
    Table packing("Packing", Global.WorkDataPath);
    packing.SetOpenMode(OpenMode::ReadOnly);
    packing.Open();
    const std::string markField = Global.Roles.BodyField("PK00");
    std::vector<std::vector<std::string>> cells;
    for (packing.First(); !packing.Eof(); packing.Next()) {
      std::vector<std::string> row;
      for (const auto& column : kColumns) {
        // A field the table lacks leaves its cell blank instead of failing.
        const Field* field = packing.FindField(column.first);
        row.push_back(field != nullptr ? field->AsString() : std::string());
      }
      // A row without a mark field still gets an empty mark, so marks_ keeps one entry per grid
      // row.
      const Field* mark = markField.empty() ? nullptr : packing.FindField(markField);
      marks_.push_back(mark != nullptr ? Trim(mark->AsString()) : std::string());
      cells.push_back(std::move(row));
    }
    // Needs the marks of all rows at once, hence the second pass over cells.
    const std::vector<bool> taken = TakenPackingRows(marks_, takenRanges);
    grid_->setRowCount(static_cast<int>(cells.size()));
    for (std::size_t r = 0; r < cells.size(); ++r) {
      for (std::size_t c = 0; c < cells[r].size(); ++c) {
        auto* cell = new QTableWidgetItem(QtFromBig5(cells[r][c]));
        if (taken[r]) {
          cell->setBackground(QtColor(Global.SysGridDoneColor));
          cell->setForeground(Qt::black);
        }
        grid_->setItem(static_cast<int>(r), static_cast<int>(c), cell);
      }
    }
  });

  layout->addWidget(ToolGridNavigator(this, "PackingDBNavigator", grid_, {"First", "Prior", "Next", "Last"}));
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("確 定(&O)"), this);
  ok->setObjectName("OKBtn");
  auto* cancel = new QPushButton(QString::fromUtf8("取 消(&X)"), this);
  cancel->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TShowPackingFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 420);
  PrepareForm(this);
}

void TShowPackingFrm::OKBtnClick() {
  std::set<int> rows;
  // Whole rows are selected, so each one yields an index per column. The set folds and sorts them:
  // picking row 3 and then row 1 gives ten indexes but just the rows 1 and 3.
  for (const QModelIndex& index : grid_->selectionModel()->selectedIndexes()) rows.insert(index.row());
  std::vector<std::string> chosen;
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(marks_.size()))
      chosen.push_back(marks_[static_cast<std::size_t>(row)]);
  RangeText = PickedItemsRangeText(chosen);
  if (RangeText.empty()) {
    ShowMessageBox("必須選擇要相加的資料 !"_b5, mtWarning, mbOK);
    return;
  }
  accept();
}

std::string PickPackingRange(QWidget* parent, const std::vector<std::string>& takenRanges) {
  TShowPackingFrm picker(takenRanges, parent);
  // OK refuses an empty range, so an empty result means the picker was not accepted.
  return picker.exec() == QDialog::Accepted ? picker.RangeText : std::string();
}

std::string AssignmentRowWarning(const QTableWidget* grid, int row, int target, const char* missingTarget) {
  // A cell that was never given an item counts as empty, as does one holding only spaces.
  const auto empty = [grid, row](int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr || item->text().trimmed().isEmpty();
  };
  // The range is checked first, so a row with both cells empty is warned about the range alone.
  if (empty(0)) return Utf8ToBig5("裝箱單的項次範圍必須輸入 !");
  if (empty(target)) return Utf8ToBig5(missingTarget);
  return {};
}

}  // namespace vyr
