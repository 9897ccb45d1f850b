// TSelectTableFrm, the modal list of table names to choose one from;
// InstallTablePicker makes it the picker of SelectTableToField.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace vyr {

class TSelectTableFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectTableFrm(QWidget* owner = nullptr);

  // The lines to choose from and, optionally, a caption of the caller's.
  void SetLines(const std::vector<std::string>& lines);
  std::string Title;
  // The chosen line after OK.
  std::string Result;

  void OKBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* DataListBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// Makes the list the table picker of SelectTableToField.
void InstallTablePicker();

}  // namespace vyr
