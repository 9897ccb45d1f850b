// The navigator under a grid of text cells that stands for a small work
// table: first, prior, next, last, insert, delete, post and cancel, or the
// four moves alone under a list that is only read. A row
// is "posted" when its cell edit is taken; cancel puts the current row back
// as it was when the cursor came to it, and drops a row that was inserted
// and never posted.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QTableWidget;

namespace vyr {

// What the check before a post makes of the row: store it, refuse it (the
// cursor stays on it), or drop the changes (a new row goes again).
enum class RowPost { Store, Refuse, Cancel };

class GridRowNavigator : public QWidget {
  Q_OBJECT

 public:
  // Buttons named "Nav<Move>" with the usual captions and hints. insert
  // adds the row (and makes it current); remove asks and deletes the
  // current row; both are the form's own. after runs after every button.
  // Without insert and remove the navigator only moves: first, prior, next
  // and last.
  GridRowNavigator(QWidget* parent, const char* objectName, QTableWidget* grid, std::function<void()> insert,
                   std::function<void()> remove, std::function<void()> after = {});
  // The same with the buttons named in moves alone, in their usual order
  // (a list whose rows are fixed has no Insert nor Delete).
  GridRowNavigator(QWidget* parent, const char* objectName, QTableWidget* grid,
                   const std::vector<std::string>& moves, std::function<void()> insert,
                   std::function<void()> remove, std::function<void()> after = {});

  void First();
  void Prior();
  void Next();
  void Last();
  // What the Insert and Delete buttons do.
  void Insert();
  void Delete();
  // Runs on the current row when it is posted after a change, by the post
  // button, a move, leaving the row or the window's OK (a row inserted and
  // not yet changed is checked by the post button and OK alone).
  void SetBeforePost(std::function<RowPost(int row)> check) { beforePost_ = std::move(check); }
  // Takes the cell being typed into the grid; false when the check refused
  // the row.
  bool Post();
  // Drops the cell being typed and puts the row back.
  void Cancel();
  // True while the current row was inserted and not posted yet.
  bool Inserting() const { return inserting_; }
  // True while the current row is being inserted or holds changes not posted.
  bool Editing() const;
  // Points the navigator at another grid, posting the row of the one it
  // leaves; false when that row was refused and the navigator stays.
  bool SetGrid(QTableWidget* grid);

 private:
  void ConnectGrid();
  void MoveTo(int row);
  void RowEntered(int row);
  std::vector<QString> RowCells(int row) const;
  bool Changed(int row) const;
  void CommitCell();
  // The post button and OK check a new row even when nothing was typed in
  // it; a move or the insert button only a changed row.
  bool PostRow(bool evenUnchanged);
  // Puts the cells back as they were when the cursor came to the row.
  void RestoreRow(int row);

  std::function<void()> insert_, remove_;
  QTableWidget* grid_;
  QMetaObject::Connection gridMoves_;
  int row_ = -1;
  bool inserting_ = false;
  std::vector<QString> atEntry_;
  std::function<RowPost(int row)> beforePost_;
  // Set while the navigator itself moves the cursor or drops a row.
  bool quiet_ = false;
};

// A row of empty cells inserted before the current row (at the end of an
// empty list) and made current, as a navigator's Insert adds one where the
// window keeps its rows itself.
void InsertGridRow(QTableWidget* grid);

}  // namespace vyr
