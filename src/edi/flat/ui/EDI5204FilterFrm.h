// "篩選放行通知": the release list's filter (numbers, type, party, release
// dates, all numbers, printed ones too). OK writes the program's filter.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TEDI5204FilterFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEDI5204FilterFrm(QWidget* owner = nullptr);
  void OKBtnClick();

 protected:
  // The to-number takes the from-number when entered empty; a date field
  // left with a date shows it in the display form.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* allNumbersBox_ = nullptr;
  QCheckBox* printedBox_ = nullptr;
  QLineEdit* fromNoEdit_ = nullptr;
  QLineEdit* toNoEdit_ = nullptr;
  QLineEdit* partyEdit_ = nullptr;
  QLineEdit* fromDateEdit_ = nullptr;
  QLineEdit* toDateEdit_ = nullptr;
  QRadioButton* typeButtons_[3] = {};
};

}  // namespace vyr
