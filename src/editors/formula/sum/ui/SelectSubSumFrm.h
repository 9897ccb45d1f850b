// The simple-sum dialog "執行簡易加總": which groups of the sum run.
#pragma once

#include <QDialog>

#include "editors/formula/sum/SumHooks.h"

class QCheckBox;
class QKeyEvent;

namespace vyr {

class TSelectSubSumFrm : public QDialog {
  Q_OBJECT

 public:
  // The boxes show the dialog's values; the packing list's duty and
  // apportion boxes are disabled.
  explicit TSelectSubSumFrm(const SimpleSumDialog& dialog, QWidget* parent = nullptr);
  // The values with the boxes as ticked.
  SimpleSumDialog Result() const;

 protected:
  // F1 opens the dialog's help page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SimpleSumDialog dialog_;
  QCheckBox* reItemNo_;
  QCheckBox* reCalculate_;
  QCheckBox* sumTotal_;
  QCheckBox* reDuty_;
  QCheckBox* reDistribute_;
};

// Shows the dialog modally; OK takes the boxes and gives kSimpleSumOK.
int RunSelectSubSumForm(SimpleSumDialog& dialog);
// Installs it for the simple-sum command.
void InstallSelectSubSumForm();

}  // namespace vyr
