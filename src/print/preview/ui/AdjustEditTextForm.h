// The text dialog of the preview ("增加字串資料" / "修改字串資料"): the text,
// its underline text and underline character, and its font.
#pragma once

#include <QDialog>

#include "print/preview/PreviewEditing.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vyr {

class TAdjustEditTextForm : public QDialog {
 public:
  TAdjustEditTextForm(QWidget* parent, const QString& caption);
  // The values shown, and read back after OK.
  void LoadDialogValues(const TextDialogValues& values);
  TextDialogValues Values;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OkBtnClick();
  void SetFontSBtnClick();

  QPlainTextEdit* StrEdit;
  QLineEdit *UnderLineEdit, *UnderCharEdit;
  // The font's colour, from the sixteen basic colours of a font dialog.
  QComboBox* FontColorCBox;
};

}  // namespace vyr
