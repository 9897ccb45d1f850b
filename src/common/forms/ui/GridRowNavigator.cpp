#include "common/forms/ui/GridRowNavigator.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/forms/ui/NavigatorBar.h"

namespace vyr {

GridRowNavigator::GridRowNavigator(QWidget* parent, const char* objectName, QTableWidget* grid,
                                   std::function<void()> insert, std::function<void()> remove,
                                   std::function<void()> after)
    : QWidget(parent), grid_(grid) {
  setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"First", [this] { First(); }},
      {"Prior", [this] { Prior(); }},
      {"Next", [this] { Next(); }},
      {"Last", [this] { Last(); }},
      {"Insert",
       [this, insert] {
         if (!PostRow(false)) return;
         const int before = grid_->rowCount();
         if (insert) insert();
         // The row the form added, if it added one, is new until it is posted.
         if (grid_->rowCount() <= before) return;
         row_ = grid_->currentRow();
         inserting_ = row_ >= 0;
         atEntry_ = RowCells(row_);
       }},
      {"Delete",
       [this, remove] {
         // A row being deleted is not checked first.
         CommitCell();
         if (!remove) return;
         const int before = grid_->rowCount();
         quiet_ = true;
         remove();
         quiet_ = false;
         if (grid_->rowCount() != before) RowEntered(grid_->currentRow());
       }},
      {"Post", [this] { Post(); }},
      {"Cancel", [this] { Cancel(); }},
  };
  // A list that is only read has the first four.
  const std::size_t shown = !insert && !remove ? 4 : std::size(moves);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& [name, run] = moves[i];
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    LabelNavigatorButton(button, name);
    connect(button, &QToolButton::clicked, this, [run = run, after] {
      run();
      if (after) after();
    });
    layout->addWidget(button);
  }
  layout->addStretch();
  connect(grid_, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previous, int previousColumn) {
            if (row == previous || quiet_) return;
            // Leaving a changed row posts it; a refused row keeps the cursor.
            if (beforePost_ && previous == row_ && Changed(previous)) {
              switch (beforePost_(previous)) {
                case RowPost::Refuse:
                  quiet_ = true;
                  grid_->setCurrentCell(previous, std::max(previousColumn, 0));
                  quiet_ = false;
                  return;
                case RowPost::Cancel: RestoreRow(previous); break;
                case RowPost::Store: break;
              }
            }
            RowEntered(row);
          });
  RowEntered(grid_->currentRow());
}

std::vector<QString> GridRowNavigator::RowCells(int row) const {
  std::vector<QString> cells;
  if (row < 0 || row >= grid_->rowCount()) return cells;
  for (int column = 0; column < grid_->columnCount(); ++column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    cells.push_back(item ? item->text() : QString());
  }
  return cells;
}

bool GridRowNavigator::Changed(int row) const {
  return row >= 0 && row < grid_->rowCount() && RowCells(row) != atEntry_;
}

void GridRowNavigator::RowEntered(int row) {
  row_ = row;
  inserting_ = false;
  atEntry_ = RowCells(row);
}

void GridRowNavigator::MoveTo(int row) {
  if (!PostRow(false)) return;
  if (grid_->rowCount() == 0) return;
  row = std::clamp(row, 0, grid_->rowCount() - 1);
  grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
}

void GridRowNavigator::First() { MoveTo(0); }
void GridRowNavigator::Prior() { MoveTo(grid_->currentRow() - 1); }
void GridRowNavigator::Next() { MoveTo(grid_->currentRow() + 1); }
void GridRowNavigator::Last() { MoveTo(grid_->rowCount() - 1); }

void GridRowNavigator::CommitCell() {
  if (QWidget* editor = grid_->indexWidget(grid_->currentIndex())) {
    QMetaObject::invokeMethod(grid_, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(grid_, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

bool GridRowNavigator::Post() { return PostRow(true); }

bool GridRowNavigator::PostRow(bool evenUnchanged) {
  CommitCell();
  const int row = grid_->currentRow();
  if (beforePost_ && row >= 0 && row == row_ && ((evenUnchanged && inserting_) || Changed(row))) {
    switch (beforePost_(row)) {
      case RowPost::Refuse: return false;
      case RowPost::Cancel: Cancel(); return true;
      case RowPost::Store: break;
    }
  }
  inserting_ = false;
  atEntry_ = RowCells(grid_->currentRow());
  return true;
}

void GridRowNavigator::RestoreRow(int row) {
  for (std::size_t column = 0; column < atEntry_.size(); ++column) {
    QTableWidgetItem* item = grid_->item(row, static_cast<int>(column));
    if (item == nullptr) {
      grid_->setItem(row, static_cast<int>(column), new QTableWidgetItem(atEntry_[column]));
    } else if (item->text() != atEntry_[column]) {
      item->setText(atEntry_[column]);
    }
  }
}

void GridRowNavigator::Cancel() {
  if (QWidget* editor = grid_->indexWidget(grid_->currentIndex()))
    QMetaObject::invokeMethod(
        grid_, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
  const int row = grid_->currentRow();
  if (row < 0 || row != row_) return;
  if (inserting_) {
    inserting_ = false;
    quiet_ = true;
    grid_->removeRow(row);
    quiet_ = false;
    RowEntered(grid_->currentRow());
    return;
  }
  RestoreRow(row);
}

}  // namespace vyr
