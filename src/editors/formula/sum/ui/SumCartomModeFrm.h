// The carton-count dialog "箱號的加總方式" the packing-list sum asks before it
// counts cartons: how "AA1-3" reads, whether one carton number counts once,
// and whether cartons count apart under each heading.
#pragma once

#include <QDialog>

#include "editors/formula/sum/SumHooks.h"

class QCheckBox;
class QRadioButton;

namespace vyr {

class TSumCartomModeFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSumCartomModeFrm(const CartonModeDialog& dialog, QWidget* parent = nullptr);
  // The choices as the controls show them.
  CartonModeDialog Result() const;

 private:
  QRadioButton* carton1_;
  QRadioButton* carton2_;
  QCheckBox* sameAsOne_;
  QCheckBox* sumByBigMark_;
};

// Shows the dialog modally. It has no cancel: the choices count however the
// dialog was closed, so the answer is always kCartonModeOK.
int RunSumCartomModeForm(CartonModeDialog& dialog);
// Installs it for the packing-list sum.
void InstallSumCartomModeForm();

}  // namespace vyr
