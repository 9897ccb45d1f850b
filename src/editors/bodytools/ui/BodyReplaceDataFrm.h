// "取代欄位資料": the text to find and its replacement in the current
// column, over which rows, or the tariff codes cut to a length.
#pragma once

#include <QDialog>

#include "editors/body/ColumnToolDialogs.h"

class QKeyEvent;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TBodyReplaceDataFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TBodyReplaceDataFrm(bool blockMarked, QWidget* parent = nullptr);

  BodyReplaceRequest Result;

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit *searchEdit_, *replaceEdit_, *itemNoEdit_, *codeLengthEdit_;
  QRadioButton *firstBtn_, *cursorBtn_, *blockBtn_, *itemNoBtn_, *codeBtn_;
  QCheckBox* codeBox_;
};

int RunBodyReplaceDataForm(BodyReplaceDialog& dialog);

}  // namespace vyr
