// "刪除表身資料": what the deletion removes from the body shown: all of it,
// a range of items, a range of fields, the subtotals or the blank rows.
#pragma once

#include <QDialog>

#include "editors/body/ItemCommandDialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vyr {

class TBodyDeleteFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TBodyDeleteFrm(const std::string& bodyType, QWidget* parent = nullptr);

  BodyDeleteDialog Result;

  void FromItemEditExit();
  void ToItemEditExit();
  void FromFieldCBoxClick();
  void ToFieldCBoxClick();
  void OKBtnClick();

 private:
  QLineEdit *fromItemEdit_, *toItemEdit_;
  QComboBox *fromFieldBox_, *toFieldBox_;
  QCheckBox *deleteAllBox_, *subtotalBox_, *itemBox_, *fieldBox_, *headingBox_, *spaceBox_;
};

int RunBodyDeleteForm(BodyDeleteDialog& dialog);

}  // namespace vyr
