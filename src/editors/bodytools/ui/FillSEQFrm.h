// "產生連續數值": a series of values from a start to an end by a step, with
// an identifier before or after each value, and where the series starts.
#pragma once

#include <QDialog>

#include "editors/body/ItemCommandDialogs.h"

class QKeyEvent;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TFillSEQFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFillSEQFrm(QWidget* parent = nullptr);

  FillSequenceDialog Result;

  void IDCodeEditExit();
  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit *startEdit_, *endEdit_, *plusEdit_, *idCodeEdit_;
  QRadioButton *idBefore_, *idAfter_;
  QComboBox* startPosBox_;
  QCheckBox *leadingBox_, *tailerBox_, *overwriteBox_;
};

int RunFillSEQForm(FillSequenceDialog& dialog);

}  // namespace vyr
