/*
 * Drives a table by its current row and keeps one copy of that row's texts so that an edit can be
 * undone. Entering another row, inserting, deleting and posting all pass through Remember, which
 * renews the copy and clears the new-row flag; Cancel reads the copy back. The window hooks in
 * through three callbacks, which may be left unset.
 */
#include "editors/bodytools/ui/RowGridNavigator.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <utility>

#include "common/MessageBox.h"
#include "common/forms/ui/NavigatorBar.h"

namespace vyr {

namespace {

// The hints these navigators give their buttons.
const char* MoveHint(const std::string& move) {
  static const std::pair<const char*, const char*> kHints[] = {
      {"First", "第一筆"}, {"Prior", "上一筆"}, {"Next", "下一筆"}, {"Last", "至尾筆"},
      {"Insert", "增加"},  {"Delete", "刪除"},  {"Post", "存檔"},   {"Cancel", "取消"},
  };
  for (const auto& [name, hint] : kHints)
    if (move == name) return hint;
  return "";
}

}  // namespace

TRowGridNavigator::TRowGridNavigator(QWidget* parent, const char* objectName, QTableWidget* grid,
                                     const std::vector<const char*>& moves)
    : QWidget(parent), grid_(grid) {
  setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (const char* move : moves) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(move));
    LabelNavigatorButton(button, move);
    // The click handler keeps its own copy of the name, so the caller's strings need not outlive
    // the constructor.
    const std::string name = move;
    button->setToolTip(QString::fromUtf8(MoveHint(name)));
    connect(button, &QToolButton::clicked, this, [this, name] {
      if (name == "First") Move(0);
      if (name == "Prior") Move(grid_->currentRow() - 1);
      if (name == "Next") Move(grid_->currentRow() + 1);
      if (name == "Last") Move(grid_->rowCount() - 1);
      if (name == "Insert") Insert();
      if (name == "Delete") Delete();
      if (name == "Post") Post();
      if (name == "Cancel") Cancel();
    });
    layout->addWidget(button);
  }
  layout->addStretch();
  // A move within the row keeps the copy, so Cancel still covers edits made in several cells; a
  // move to another row replaces it, and the edits of the row left behind stand.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    if (row != previous) Remember(row);
  });
  Remember(grid_->currentRow());
}

void TRowGridNavigator::Remember(int row) {
  kept_ = row;
  inserted_ = false;
  keptTexts_.clear();
  if (row < 0 || row >= grid_->rowCount()) return;
  for (int column = 0; column < grid_->columnCount(); ++column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    keptTexts_ << (item != nullptr ? item->text() : QString());
  }
}

void TRowGridNavigator::Move(int row) {
  // An empty grid returns first because clamp needs a lower bound not above the upper one.
  // Otherwise targets stop at the ends: with 3 rows, Next on row 2 asks for 3 and stays on 2.
  if (grid_->rowCount() == 0) return;
  grid_->setCurrentCell(std::clamp(row, 0, grid_->rowCount() - 1), std::max(grid_->currentColumn(), 0));
}

// A new row goes in before the current one, or at the end of an empty list.
void TRowGridNavigator::Insert() {
  const int row = grid_->currentRow() < 0 ? grid_->rowCount() : grid_->currentRow();
  grid_->insertRow(row);
  grid_->setCurrentCell(row, 0);
  Remember(row);
  // Set last, because Remember, run by the cell change and by the call above, clears it.
  inserted_ = true;
  if (RowsChanged) RowsChanged();
}

void TRowGridNavigator::Delete() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (BeforeDelete && !BeforeDelete(row)) return;
  grid_->removeRow(row);
  // Removing the current row can move the current cell before the rows below shift up, so the row
  // is remembered again under its final number.
  Remember(grid_->currentRow());
  if (RowsChanged) RowsChanged();
}

bool TRowGridNavigator::Post() {
  const int row = grid_->currentRow();
  if (row < 0) return true;
  if (CheckRow) {
    const std::string warning = CheckRow(row);
    if (!warning.empty()) {
      ShowMessageBox(warning, mtWarning, mbOK);
      return false;
    }
  }
  Remember(row);
  if (RowsChanged) RowsChanged();
  return true;
}

bool TRowGridNavigator::Inserting() const { return inserted_ && kept_ == grid_->currentRow(); }

void TRowGridNavigator::Cancel() {
  const int row = grid_->currentRow();
  if (row < 0 || row != kept_) return;
  if (inserted_) {
    grid_->removeRow(row);
    Remember(grid_->currentRow());
  } else {
    // Holds back the grid's own signals, so its listeners do not hear of each restored cell.
    const QSignalBlocker quiet(grid_);
    for (int column = 0; column < grid_->columnCount() && column < keptTexts_.size(); ++column) {
      QTableWidgetItem* item = grid_->item(row, column);
      if (item == nullptr) grid_->setItem(row, column, item = new QTableWidgetItem);
      item->setText(keptTexts_[column]);
    }
  }
  if (RowsChanged) RowsChanged();
}

}  // namespace vyr
