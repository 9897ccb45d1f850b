// TOtherNameFrm, asked when the receiving library already has a sub-form of
// the name being copied: another name, overwriting that sub-form, or
// leaving it out.
#pragma once

#include <QDialog>

#include <string>

#include "design/SubFormCopy.h"

class QLineEdit;
class QPushButton;

namespace vyr {

class TOtherNameFrm : public QDialog {
  Q_OBJECT

 public:
  // Without offerOverwrite the overwrite button is not shown.
  TOtherNameFrm(int formNo, const std::string& formName, bool offerOverwrite, QWidget* owner = nullptr);

  SubFormClashAnswer Answer;

  QLineEdit* NewFormNameEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* OverwriteBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  void OKBtnClick();
  void OverwriteBtnClick();
};

// Shows the question; Skip when it was cancelled.
SubFormClashAnswer AskOtherSubFormName(QWidget* owner, int formNo, const std::string& formName,
                                       bool offerOverwrite);

}  // namespace vyr
