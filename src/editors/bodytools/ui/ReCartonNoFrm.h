// "設定重編箱號的起始值": where the renumbered carton numbers start, when
// they start again, and which carton numbers are renumbered.
#pragma once

#include <QDialog>

#include "editors/body/ItemCommandDialogs.h"

class QKeyEvent;
class QCheckBox;
class QLineEdit;

namespace vyr {

class TReCartonNoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TReCartonNoFrm(bool blockMarked, QWidget* parent = nullptr);

  RenumberCartonsDialog Result;

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit *noEdit_, *startEdit_, *breakNoEdit_, *prefixEdit_, *tailerEdit_;
  QCheckBox *diffSetBox_, *breakNoBox_, *markOnlyBox_, *prefixBox_;
};

int RunReCartonNoForm(RenumberCartonsDialog& dialog);

}  // namespace vyr
