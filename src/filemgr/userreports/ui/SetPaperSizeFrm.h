// TSetPaperSizeFrm ("自定紙張大小"): the width and height of a user report's
// custom paper in millimetres.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vyr {

class TSetPaperSizeFrm : public QDialog {
 public:
  TSetPaperSizeFrm(double width, double height, QWidget* parent = nullptr);

  // After OK: the sizes typed.
  double PaperWidth = 0, PaperHeight = 0;

  void OkBtnClick();

  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
};

}  // namespace vyr
