// "設定報單細項稅則": sets one tariff code on the items of a range of the
// editor's body; stays open for further ranges until "離 開".
#pragma once

#include <QDialog>

#include "editors/body/WeightTransferDialogs.h"

class QLineEdit;

namespace vyr {

class TDispatchCCCodeFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDispatchCCCodeFrm(DataSet* body, QWidget* parent = nullptr);

  void OKBtnClick();
  void SelectCCCodeBtnClick();

 private:
  DataSet* body_;
  QLineEdit* rangeEdit_;
  QLineEdit* codeEdit_;
};

int RunDispatchCCCodeForm(DetailTariffDialog& dialog);

}  // namespace vyr
