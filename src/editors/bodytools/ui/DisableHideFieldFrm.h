// "設定隱藏欄位": the body fields of the form's type as a check list; the
// checked ones are hidden in the line-item editor.
#pragma once

#include <QDialog>

#include "editors/body/ColumnDialogs.h"
#include "editors/bodytools/HiddenEditFields.h"

class QListWidget;

namespace vyr {

class TDisableHideFieldFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDisableHideFieldFrm(const DisableHideFieldDialog& values, QWidget* parent = nullptr);

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  HiddenFieldOptions options_;
  HiddenFieldList list_;
  QListWidget* listBox_;
};

int RunDisableHideFieldForm(DisableHideFieldDialog& dialog);

}  // namespace vyr
