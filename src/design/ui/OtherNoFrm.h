// TOtherNoFrm, asked when the receiving master form already has the number
// of a form being copied: another number, or overwriting that form.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPalette;
class QPushButton;

namespace vyr {

class TOtherNoFrm : public QDialog {
  Q_OBJECT

 public:
  TOtherNoFrm(int formNo, const std::string& formName, QWidget* owner = nullptr);

  // The number chosen after OK (the shown one after overwriting).
  int NewFormNo = 0;

  QLineEdit* NewFormNoEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* OverwriteBtn = nullptr;

  void OKBtnClick();
  void OverwriteBtnClick();

 private:
  int formNo_;
};

// Shows the dialog for the form; the number to use, or nothing on Cancel.
std::optional<int> AskOtherFormNo(QWidget* owner, int formNo, const std::string& formName);

// A copying dialog steps back, a shade darker than the program's background
// and without its OK and Cancel, while a question about a number or name
// the receiving side has already is open over it; `kept` holds its own
// palette meanwhile.
void DimWhileAsking(QDialog& dialog, QPalette& kept, bool dimmed, QWidget* ok, QWidget* cancel);

}  // namespace vyr
