// The packing-row picker ("裝箱單資料") of the net-weight and carton-number
// windows: the packing list read-only, the rows the window's list has
// taken already shaded, and the chosen rows handed back as a range text.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QTableWidget;

namespace vyr {

class TShowPackingFrm : public QDialog {
  Q_OBJECT

 public:
  // takenRanges: the range texts of the calling window's list.
  explicit TShowPackingFrm(const std::vector<std::string>& takenRanges, QWidget* parent = nullptr);

  // The range text of the chosen rows, read after OK.
  std::string RangeText;

  // Refuses with a warning when no chosen row carries an item number.
  void OKBtnClick();

 private:
  QTableWidget* grid_;
  std::vector<std::string> marks_;  // the trimmed item mark of each row
};

// Opens the picker modally; the chosen range text, empty on Cancel.
std::string PickPackingRange(QWidget* parent, const std::vector<std::string>& takenRanges);

// The warning that keeps a row of an assignment list from being posted: its
// range of packing items (first column) and its target item (column target,
// missingTarget naming it) must both be filled; empty when they are.
std::string AssignmentRowWarning(const QTableWidget* grid, int row, int target, const char* missingTarget);

}  // namespace vyr
