// TSetDepositFrm ("進口押款稅額"): the import duty deposit amounts of the open
// data file's header, each duty or fee assessed, paid in cash and covered by
// the deposit, and the switch that keeps the sum from changing the deposits.
#pragma once

#include <QDialog>

#include <vector>

#include "editors/entry/DepositAmounts.h"

class QCheckBox;
class QLineEdit;

namespace vyr {

class TSetDepositFrm : public QDialog {
 public:
  // Reads the amounts from the header of the work data folder; with
  // readOnly nothing can be typed and OK writes nothing.
  explicit TSetDepositFrm(QWidget* parent = nullptr, bool readOnly = false);

  // Writes the amounts changed and the lock into the header and closes
  // with OK.
  void OKBtnClick();

 private:
  // A field left: its number cut to a whole number and shown again.
  void ValueEditExit(QLineEdit* edit);

  DepositAmounts amounts_;
  std::vector<QLineEdit*> edits_;
  QCheckBox* lockDepositCBox_;
  bool readOnly_;
};

// Shows the dialog modally for the open data file; true when OK wrote the
// header.
bool ShowDepositDialog(QWidget* parent, bool readOnly);

}  // namespace vyr
