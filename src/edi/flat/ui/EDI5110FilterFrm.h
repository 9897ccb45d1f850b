// The duty list's filter (numbers, payer, type, import and deadline dates,
// broker box, all numbers, printed ones too, due within seven days). OK
// writes the filter and keeps the two switches in the settings.
#pragma once

#include <QDialog>

#include "edi/flat/replies/NoticeListFilters.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TEDI5110FilterFrm : public QDialog {
  Q_OBJECT

 public:
  TEDI5110FilterFrm(DutyListFilter& filter, QWidget* owner = nullptr);
  void OKBitBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DutyListFilter& filter_;
  QCheckBox* allBox_ = nullptr;
  QCheckBox* printedBox_ = nullptr;
  QCheckBox* endDateBox_ = nullptr;
  QLineEdit* fromNoEdit_ = nullptr;
  QLineEdit* toNoEdit_ = nullptr;
  QLineEdit* dutyManEdit_ = nullptr;
  QLineEdit* dateEdits_[4] = {};  // import from and to, deadline from and to
  QComboBox* brokerBoxList_ = nullptr;
  QRadioButton* typeButtons_[3] = {};

  void FillBrokerBoxes();
};

}  // namespace vyr
