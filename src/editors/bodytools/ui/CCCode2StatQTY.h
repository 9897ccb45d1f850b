// "換算統計用數量": the statistical quantity of an item by its tariff code's
// conversion formula, which is kept for the code and its units at OK.
#pragma once

#include <QDialog>
#include <array>

#include "editors/body/BodyToolHooks.h"

class QLineEdit;

namespace vyr {

class TCCCode2StatQTY : public QDialog {
  Q_OBJECT

 public:
  explicit TCCCode2StatQTY(QWidget* parent = nullptr);

  void SetValues(const StatConversionDialog& values);
  StatConversionDialog Result;

  // True when the formula evaluated; the result then shows in StatQTYEdit.
  bool ConvertBtnClick();
  void OkBtnClick();

 private:
  QLineEdit* itemNoEdit_;
  QLineEdit* ccCodeEdit_;
  QLineEdit* qtyEdit_;
  QLineEdit* qtyUnitEdit_;
  QLineEdit* formulaEdit_;
  std::array<QLineEdit*, 4> valueEdits_{};
  QLineEdit* statQtyEdit_;
  QLineEdit* statUnitEdit_;
};

int RunCCCode2StatQTYForm(StatConversionDialog& dialog);

}  // namespace vyr
