// "計算單箱數量": how a packing quantity spread over several cartons is
// counted per carton, asked by the packing formulas.
#pragma once

#include <QDialog>

#include "editors/body/BodyToolHooks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TSetAtQtyFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetAtQtyFrm(QWidget* parent = nullptr);

  // Shows the dialog's values; Result takes the chosen ones at OK.
  void SetValues(const PerCartonQuantityDialog& values);
  PerCartonQuantityDialog Result;

  void OKBtnClick();

 private:
  void ApplyMode();

  QLabel* qtyTitle_;
  QLabel* cartonsTitle_;
  QRadioButton* totalBtn_;
  QRadioButton* qtyBtn_;
  QRadioButton* mode9Btn_;
  QLineEdit* totalEdit_;
  QLineEdit* qtyEdit_;
  QCheckBox* qtyBox_;
  QCheckBox* mixTailerBox_;
  QCheckBox* smallNoteBox_;
  QLineEdit* smallNoteEdit_;
};

int RunSetAtQtyForm(PerCartonQuantityDialog& dialog);

}  // namespace vyr
