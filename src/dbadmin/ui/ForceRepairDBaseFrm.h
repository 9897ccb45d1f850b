// 資料庫進階重整: rebuilds the tables of the local database from the model
// tables of its "Repair/" folder, once per opening.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vyr {

class TForceRepairDBaseFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TForceRepairDBaseFrm(QWidget* owner = nullptr);

  void OKBtnClick();
  void CancelBtnClick();

 private:
  void ShowTitle(const std::string& text);

  QLabel* HelpLabel = nullptr;
  QLabel* FileLabel = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QProgressBar* sProgressBar = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace vyr
