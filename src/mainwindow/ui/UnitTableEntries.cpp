// The settings menu's entries of the five unit tables and the login
// statistics.
#include "mainwindow/ui/VYRFrm.h"
#include "shell/loginstats/ui/LoginSNoFrm.h"
#include "shell/unittables/ui/UnitTableFrm.h"

namespace vyr {

void TVYRFrm::MenuQty2NetWeightClick() {
  TQty2NetWeightFrm form(this);
  form.exec();
}

void TVYRFrm::MenuSayTotalUnitsClick() {
  TSayTotalUnitsFrm form(this);
  form.exec();
}

void TVYRFrm::MenuComplexTableClick() {
  TComplexNumberFrm form(this);
  form.exec();
}

void TVYRFrm::MenuCCCRatioClick() {
  TSetCCCodeRatioFrm form(this);
  form.exec();
}

void TVYRFrm::MenuAppUnitClick() {
  TAppUnitFrm form(this);
  form.exec();
}

void TVYRFrm::MenuLoginSNoClick() {
  TLoginSNoFrm form(this);
  form.exec();
}

}  // namespace vyr
