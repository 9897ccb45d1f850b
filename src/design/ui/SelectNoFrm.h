// TSelectNoFrm, the modal list of entry or field numbers from which the
// master-form editor's grids jump to a row; the list shows two to four
// columns.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace vyr {

class DataSet;

class TSelectNoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectNoFrm(QWidget* owner = nullptr);

  void SetLines(const std::vector<std::string>& lines);
  // The selected line's index, -1 when none.
  int SelectedIndex() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetColumnCount(int columns);

  QListWidget* MainLBox = nullptr;
  QSpinBox* NoEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// Lists every row of the cursor as lineOf gives it, in the cursor's order,
// and moves to the row picked: the row is kept by its bookmark, never read
// back from the text of its line. True when a row was picked.
bool PickRowFromList(QWidget* owner, DataSet& rows, const std::function<std::string(DataSet&)>& lineOf);

}  // namespace vyr
