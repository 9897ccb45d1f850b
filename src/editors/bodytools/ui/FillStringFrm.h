// "欄位填入資料": the text to write into the current column of many rows,
// with the condition and the range of rows; the editor does the filling.
#pragma once

#include <QDialog>

#include "editors/body/ColumnToolDialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TFillStringFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFillStringFrm(QWidget* parent = nullptr);

  void SetValues(const FillStringDialog& values);
  FillStringDialog Result;

  void OKBtnClick();

 private:
  void DefaultChosen(int index);
  void ItemRangeToggled(bool on);
  void AffixTicked(QCheckBox* other);  // ticking one unticks the other

  QLabel* titleLabel_;
  QLineEdit* fillEdit_;
  QComboBox* defaultBox_;
  QRadioButton* specifyBtn_;
  QComboBox* fieldNameBox_;
  QRadioButton* allBtn_;
  QRadioButton* hasDataBtn_;
  QRadioButton* sameStrBtn_;
  QLineEdit* sameStrEdit_;
  QRadioButton* byItemNoCondBtn_;
  QRadioButton* globalBtn_;
  QRadioButton* cursorBtn_;
  QRadioButton* byItemNoBtn_;
  QLineEdit* itemNoEdit_;
  QRadioButton* blockBtn_;
  QRadioButton* hasItemNoBtn_;
  QCheckBox* aBox_;
  QCheckBox* bBox_;
  bool loading_ = false;
};

// The settings key of the default condition column of a body type.
const char* FillDefaultKey(const std::string& bodyType);

int RunFillStringForm(FillStringDialog& dialog);

}  // namespace vyr
