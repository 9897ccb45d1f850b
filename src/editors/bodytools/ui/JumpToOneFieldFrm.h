// "選擇要跳至的欄位": the grid's columns listed by field number and title;
// the chosen field number goes back to the editor, which moves to it.
#pragma once

#include <QDialog>

#include "editors/body/ColumnDialogs.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace vyr {

class TJumpToOneFieldFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TJumpToOneFieldFrm(QWidget* parent = nullptr);

  void SetValues(const JumpToOneFieldDialog& values);
  JumpToOneFieldDialog Result;

  void OKBtnClick();

 private:
  void FillList();

  QLabel* formNameLabel_;
  QCheckBox* sortByBox_;
  QListWidget* list_;
};

int RunJumpToOneFieldForm(JumpToOneFieldDialog& dialog);

}  // namespace vyr
