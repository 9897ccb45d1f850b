// TJRW2VYRFrm, "系統間客戶資料互轉": customers carried between the firm
// table, the file registry's customer list and the sibling product JRW.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace vyr {

class TJRW2VYRFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TJRW2VYRFrm(QWidget* owner = nullptr);

  void ExecBtnClick();
  void ExitBtnClick();

 private:
  QRadioButton* ExecItems[4] = {};
  QPushButton* ExecBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
};

}  // namespace vyr
