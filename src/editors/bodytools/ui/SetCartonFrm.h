// "產生連續箱號": the prefix, suffix, numbers and start position of a run of
// carton numbers on the packing list.
#pragma once

#include <QDialog>

#include "editors/body/ItemCommandDialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vyr {

class TSetCartonFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetCartonFrm(QWidget* parent = nullptr);

  SetCartonDialog Result;
  bool OverwriteChecked() const;

  void OKBtnClick();

 private:
  QLineEdit* prefixEdit_;
  QLineEdit* suffixEdit_;
  QLineEdit* startEdit_;
  QLineEdit* endEdit_;
  QLineEdit* stepEdit_;
  QComboBox* startPosBox_;
  QCheckBox* overwriteBox_;
};

int RunSetCartonForm(SetCartonDialog& dialog);

}  // namespace vyr
