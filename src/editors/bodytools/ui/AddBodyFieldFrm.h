// "動態增減表單編輯欄位": the body fields of the form's type as a check list;
// the checked ones that are not the form's own become added edit fields.
#pragma once

#include <QDialog>

#include "editors/body/ColumnDialogs.h"
#include "editors/bodytools/AddedEditFields.h"

class QListWidget;

namespace vyr {

class TAddBodyFieldFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAddBodyFieldFrm(const AddBodyFieldDialog& values, QWidget* parent = nullptr);

  void OKBtnClick();
  void SelectAllBtnClick();
  void HasDataBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowItems();
  void TakeChecks();

  AddBodyFieldDialog values_;
  AddedFieldList list_;
  QListWidget* listBox_;
};

int RunAddBodyFieldForm(AddBodyFieldDialog& dialog);

}  // namespace vyr
