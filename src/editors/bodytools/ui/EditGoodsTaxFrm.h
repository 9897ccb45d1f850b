// "輸入貨物稅稅率": confirms an item's goods-tax rate and keeps a changed
// rate for its tariff code in the shared GoodsTax table.
#pragma once

#include <QDialog>
#include <QString>

#include "editors/body/BodyToolHooks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TEditGoodsTaxFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditGoodsTaxFrm(QWidget* parent = nullptr);

  void SetValues(const GoodsTaxDialog& values);
  GoodsTaxDialog Result;

  void OKBtnClick();

 protected:
  // A click on the label beside the box ticks or unticks it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TaxEditExit();

  QLabel* ccCodeLabel_;
  QLabel* titleLabel_;
  QRadioButton* inputBtn_;
  QRadioButton* noTaxBtn_;
  QCheckBox* byQtyBox_;
  QLineEdit* taxEdit_;
  QCheckBox* changeBox_;
  QLabel* changeLabel_;
  QString enteredRate_;
  bool changed_ = false;
};

int RunEditGoodsTaxForm(GoodsTaxDialog& dialog);

}  // namespace vyr
