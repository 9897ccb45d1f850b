// The boxes under a list that show the fields of its current row: what is
// typed in a box goes into the row's cell, and a change of the row or of a
// cell shows in the boxes. The list itself shows only a few of the fields;
// the others stay in its hidden columns.
#pragma once

#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace vyr {

struct GridRowEdit {
  int Column;
  const char* Name;     // object name of the box
  const char* Caption;  // its label
  const char* Hint = nullptr;
  // With items the box is a combo box that also takes typing.
  std::vector<const char*> Items = {};
};

class GridRowEdits : public QWidget {
  Q_OBJECT

 public:
  // Columns from shownColumns on are hidden in the grid.
  GridRowEdits(QWidget* parent, QTableWidget* grid, const std::vector<GridRowEdit>& edits, int shownColumns);

  QLabel* LabelOf(int column) const;
  QLineEdit* EditOf(int column) const;
  void SetReadOnly(bool readOnly);
  // Shows the current row's cells in the boxes.
  void ShowRow();

 private:
  QTableWidget* grid_;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QLabel*> labels_;
};

}  // namespace vyr
