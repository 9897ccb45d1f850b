// TSelectNoFrm, the modal list of entry or field numbers from which the
// master-form editor's grids jump to a row; the list shows two to four
// columns.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace vyr {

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

}  // namespace vyr
