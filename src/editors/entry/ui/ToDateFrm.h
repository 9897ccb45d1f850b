// TToDateFrm, the date-conversion helper ("日期轉換小幫手") of the header
// editor: a date text read in one format and written in another.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vyr {

class TToDateFrm : public QDialog {
 public:
  explicit TToDateFrm(QWidget* parent = nullptr);

  // Set before the dialog shows; empty: today's date.
  std::string InputText;
  // Read after OK.
  std::string OutputText;

  // Reads the typed text in the input format (today's date when it is none)
  // and writes the output.
  void ReadInput();
  void WriteOutput();
  void OKSBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* dateEdit_;
  QComboBox* inDateCBox_;
  QComboBox* outDateCBox_;
  QLabel* inDateLabel_;
  QLabel* outDateLabel_;
  double date_ = 0;
  bool formatsChanged_ = false;
  bool showing_ = false;
};

// Installs the helper behind Alt+T of the header editor.
void InstallToDateForm();

}  // namespace vyr
