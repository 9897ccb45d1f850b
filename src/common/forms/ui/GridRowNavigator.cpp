/*
 * Moves through, posts and undoes the rows of a table widget by comparing a row with a copy of its
 * texts taken on entry. Moves and inserts first commit the open cell and let beforePost_ judge a
 * changed row; a click on another row reaches the same check through the cursor signal. row_,
 * atEntry_ and inserting_ belong together and describe the row the navigator last took note of.
 * quiet_ mutes the signal while a refused row takes the cursor back or a row is removed.
 */
#include "common/forms/ui/GridRowNavigator.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <utility>

#include "common/forms/ui/NavigatorBar.h"

namespace vyr {

namespace {

// The moves of a navigator that adds and deletes rows, and of one that only moves.
std::vector<std::string> AllMoves(bool editing) {
  if (!editing) return {"First", "Prior", "Next", "Last"};
  return {"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"};
}

}  // namespace

void InsertGridRow(QTableWidget* grid) {
  // With row 1 of 3 current, the new row becomes 1 and the old one 2; with no current row it goes
  // in at 3.
  const int row = grid->currentRow() < 0 ? grid->rowCount() : grid->currentRow();
  grid->insertRow(row);
  grid->setCurrentCell(row, 0);
}

GridRowNavigator::GridRowNavigator(QWidget* parent, const char* objectName, QTableWidget* grid,
                                   std::function<void()> insert, std::function<void()> remove,
                                   std::function<void()> after)
    // Copied, not moved: the moves are chosen by them in the same call.
    : GridRowNavigator(parent, objectName, grid, AllMoves(insert || remove), insert, remove, after) {}

GridRowNavigator::GridRowNavigator(QWidget* parent, const char* objectName, QTableWidget* grid,
                                   const std::vector<std::string>& moves, std::function<void()> insert,
                                   std::function<void()> remove, std::function<void()> after)
    : QWidget(parent), insert_(std::move(insert)), remove_(std::move(remove)), grid_(grid) {
  setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, std::function<void()>> buttons[] = {
      {"First", [this] { First(); }}, {"Prior", [this] { Prior(); }},   {"Next", [this] { Next(); }},
      {"Last", [this] { Last(); }},   {"Insert", [this] { Insert(); }}, {"Delete", [this] { Delete(); }},
      {"Post", [this] { Post(); }},   {"Cancel", [this] { Cancel(); }},
  };
  for (const auto& [name, run] : buttons) {
    // The buttons keep the order of the table above, whatever the order in moves; an unknown name
    // there adds nothing.
    if (std::find(moves.begin(), moves.end(), name) == moves.end()) continue;
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(name));
    // A button that takes no focus leaves the cell editor open, so the handler decides whether its
    // text is committed or dropped.
    button->setFocusPolicy(Qt::NoFocus);
    LabelNavigatorButton(button, name);
    // run is copied because the table of buttons ends with the constructor. after runs even when
    // the row was refused.
    connect(button, &QToolButton::clicked, this, [run = run, after] {
      run();
      if (after) after();
    });
    layout->addWidget(button);
  }
  layout->addStretch();
  ConnectGrid();
}

bool GridRowNavigator::SetGrid(QTableWidget* grid) {
  if (grid == grid_) return true;
  // The row must be posted while grid_ still points to the old grid; on refusal the connection and
  // the row's state stay as they are.
  if (!PostRow(false)) return false;
  disconnect(gridMoves_);
  grid_ = grid;
  ConnectGrid();
  return true;
}

void GridRowNavigator::ConnectGrid() {
  gridMoves_ = connect(grid_, &QTableWidget::currentCellChanged, this,
                       [this](int row, int, int previous, int previousColumn) {
                         // Going to another column does not leave the row. Without the quiet_
                         // test, putting the cursor back below would run this handler again.
                         if (row == previous || quiet_) return;
                         // Leaving a changed row posts it; a refused row keeps the cursor.
                         if (beforePost_ && previous == row_ && Changed(previous)) {
                           switch (beforePost_(previous)) {
                             case RowPost::Refuse:
                               quiet_ = true;
                               grid_->setCurrentCell(previous, std::max(previousColumn, 0));
                               quiet_ = false;
                               // Returning before RowEntered keeps the refused row's entry copy,
                               // so the row still counts as changed.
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
    // A missing item reads as empty text, so a cell never filled equals one holding an empty
    // string.
    cells.push_back(item ? item->text() : QString());
  }
  return cells;
}

bool GridRowNavigator::Changed(int row) const {
  return row >= 0 && row < grid_->rowCount() && RowCells(row) != atEntry_;
}

bool GridRowNavigator::Editing() const {
  // Text still in an open cell editor does not count here, since Changed reads the grid's items.
  return inserting_ || (grid_->currentRow() == row_ && Changed(row_));
}

void GridRowNavigator::RowEntered(int row) {
  row_ = row;
  inserting_ = false;
  atEntry_ = RowCells(row);
}

void GridRowNavigator::MoveTo(int row) {
  if (!PostRow(false)) return;
  if (grid_->rowCount() == 0) return;
  // Clamped after the post, which may have dropped a row. Prior on row 0 asks for -1 and stays on
  // 0.
  row = std::clamp(row, 0, grid_->rowCount() - 1);
  grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
}

void GridRowNavigator::Insert() {
  if (!PostRow(false)) return;
  const int before = grid_->rowCount();
  if (insert_) insert_();
  // The row the form added, if it added one, is new until it is posted.
  if (grid_->rowCount() <= before) return;
  // If the form moves the cursor in insert_, the signal runs RowEntered and clears inserting_, so
  // the row is marked afterwards. Values the form filled in are part of this copy and do not count
  // as changes.
  row_ = grid_->currentRow();
  inserting_ = row_ >= 0;
  atEntry_ = RowCells(row_);
}

void GridRowNavigator::Delete() {
  // A row being deleted is not checked first.
  CommitCell();
  if (!remove_) return;
  const int before = grid_->rowCount();
  // Removing a row can move the cursor, and the signal would then have the row checked on its way
  // out.
  quiet_ = true;
  remove_();
  quiet_ = false;
  // When the count is unchanged the entry copy stays, so changes typed into the row can still be
  // undone.
  if (grid_->rowCount() != before) RowEntered(grid_->currentRow());
}

void GridRowNavigator::First() { MoveTo(0); }
void GridRowNavigator::Prior() { MoveTo(grid_->currentRow() - 1); }
void GridRowNavigator::Next() { MoveTo(grid_->currentRow() + 1); }
void GridRowNavigator::Last() { MoveTo(grid_->rowCount() - 1); }

void GridRowNavigator::CommitCell() {
  if (QWidget* editor = grid_->indexWidget(grid_->currentIndex())) {
    // Both are protected slots of the view and so are called by name. The commit comes first, as
    // closing gives up the editor.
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
      // The entry copy is left alone, so Cancel can still undo the row.
      case RowPost::Refuse: return false;
      case RowPost::Cancel: Cancel(); return true;
      case RowPost::Store: break;
    }
  }
  inserting_ = false;
  // The posted texts become the new starting point: once "A" has been changed to "B" and posted,
  // Cancel goes back to "B".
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
  // atEntry_ belongs to row_; restoring it into another row would overwrite that row's cells.
  if (row < 0 || row != row_) return;
  if (inserting_) {
    inserting_ = false;
    quiet_ = true;
    grid_->removeRow(row);
    quiet_ = false;
    // The removal leaves another row current, or none, and the state must be taken from it afresh.
    RowEntered(grid_->currentRow());
    return;
  }
  RestoreRow(row);
}

}  // namespace vyr
