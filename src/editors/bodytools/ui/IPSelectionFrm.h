// "資料互傳選項": which of a field's two target columns take its value, the
// per-carton conversion and, for the line-item editor's transfer, the
// subtotal handling and emptying the target first.
#pragma once

#include <QDialog>

#include "editors/body/WeightTransferDialogs.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace vyr {

class TIPSelectionFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TIPSelectionFrm(const TransferSelectionDialog& values, QWidget* parent = nullptr);

  TransferSelectionDialog Result;

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* fromLabel_;
  QCheckBox* obj1Box_;
  QCheckBox* obj2Box_;
  QCheckBox* doCartonBox_;
  QRadioButton* totalBtns_[3];
  QCheckBox* clearBox_;
};

int RunIPSelectionForm(TransferSelectionDialog& dialog);

}  // namespace vyr
