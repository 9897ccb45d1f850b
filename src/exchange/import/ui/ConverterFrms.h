// The two converter windows of the tools menu: PDF to text (mode 1 with the
// outside converter or the built-in extractor, mode 2 built-in only) and the
// text of Word frames to text. Both write a text file the page-layout reader
// imports with a conversion table.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vyr {

class ConverterRunPanel;

class TPDF2TextFrm : public QDialog {
  Q_OBJECT

 public:
  // mode 1: the outside converter, with a box for the built-in extractor;
  // mode 2: the built-in extractor only.
  explicit TPDF2TextFrm(QWidget* parent = nullptr, int mode = 2);
  // Converts; false after a check or the conversion failed (shown).
  bool OKBtnClick();

 private:
  int mode_;
  QLineEdit* exeFile_;
  QLineEdit* pdf_;
  QLineEdit* txt_;
  QLineEdit* lineDot_;
  QLineEdit* charDot_;
  QLineEdit* dtx_;
  QLineEdit* password_;
  QCheckBox* builtIn_;
  QCheckBox* origin_;
  QCheckBox* fine_;
  ConverterRunPanel* doPanel_;
};

class TRTF2TextFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TRTF2TextFrm(QWidget* parent = nullptr);
  bool OKBtnClick();

 private:
  QLineEdit* word_;
  QLineEdit* txt_;
  QLineEdit* lineMm_;
  QLineEdit* charMm_;
  QLineEdit* dtx_;
  QCheckBox* fullStory_;
  ConverterRunPanel* doPanel_;
};

}  // namespace vyr
