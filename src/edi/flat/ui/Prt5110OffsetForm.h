// "繳納證套表的列表位置調整": the horizontal and vertical shift of the
// certificate on the pre-printed form, in millimetres. The list hands the
// values in and stores them once the dialog is confirmed.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vyr {

class TPrt5110OffsetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrt5110OffsetForm(QWidget* owner = nullptr);
  void ShowOffsets();
  // Takes the numbers; one that is none keeps the dialog open after
  // "請輸入正確的數值資料！" with the focus on its edit.
  void OKBitBtnClick();

  double HOffset = 0;
  double VOffset = 0;

 private:
  QLineEdit* hOffsetEdit_ = nullptr;
  QLineEdit* vOffsetEdit_ = nullptr;
};

}  // namespace vyr
