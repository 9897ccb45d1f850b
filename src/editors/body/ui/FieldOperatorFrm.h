// TFieldOperatorFrm, "四則運算及拷貝": the source and target fields of a
// column operation, a simple operation or an expression, the rows it works
// on and the sum afterwards. The dialog checks its input and hands the
// operation back; the editor applies it.
#pragma once

#include <QDialog>

#include "editors/body/BodyToolHooks.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace vyr {

class TFieldOperatorFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFieldOperatorFrm(QWidget* parent = nullptr);

  // Fills both field lists (the target field chosen in both) and the block
  // choice, chosen when a block is marked.
  void SetDialog(const FieldOperatorDialog& dialog);
  // The operation of the last accepted OK.
  const FieldOperation& Operation() const { return operation_; }
  // kDialogOK to compute, kDialogYes to copy only, kDialogCancel.
  int Outcome() const { return outcome_; }

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QListWidget* objLBox_;
  QListWidget* srcLBox_;
  QLineEdit* opEdit_;
  QLineEdit* stdEdit_;
  QLineEdit* unitEdit_;
  QCheckBox* onlySrcCBox_;
  QLineEdit* srcUnitEdit_;
  QRadioButton* everyRBox_;
  QRadioButton* cursorRBox_;
  QRadioButton* blockRBox_;
  QCheckBox* sumTotalCBox_;
  QCheckBox* copyOnlyCBox_;
  FieldOperation operation_;
  int outcome_ = kDialogCancel;
};

// Shows the dialog modally over the active window.
int RunFieldOperatorForm(FieldOperatorDialog& dialog);
void InstallFieldOperatorForm();

}  // namespace vyr
