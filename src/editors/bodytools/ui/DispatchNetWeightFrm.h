// "分攤報單淨重": the items, the weight and the method of apportioning a net
// weight over the declaration items; the editor does the apportioning.
#pragma once

#include <QDialog>

#include "editors/body/WeightTransferDialogs.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TDispatchNetWeightFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDispatchNetWeightFrm(QWidget* parent = nullptr);

  void SetValues(const NetWeightApportionDialog& values);
  NetWeightApportionDialog Result;

  void OKBtnClick();

 private:
  void MethodChosen();

  QLineEdit* rangeEdit_;
  QLineEdit* netWeightEdit_;
  QRadioButton* totalBtn_;
  QRadioButton* qtyBtn_;
  QRadioButton* unitBtn_;
  QCheckBox* specifyBox_;
  QCheckBox* minusBox_;
  QCheckBox* checkMinBox_;
  QLineEdit* minEdit_;
  QCheckBox* orderByBox_;
};

int RunDispatchNetWeightForm(NetWeightApportionDialog& dialog);

}  // namespace vyr
