// "選擇表身欄位": the body fields of the master form to check, either to
// replace one grid column (one field) or to add columns (any number).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSelectItemFrm : public QDialog {
  Q_OBJECT

 public:
  // bodyLetter is the master form's body type: I, P, X or T.
  TSelectItemFrm(const std::string& bodyLetter, bool replace, QWidget* parent = nullptr);

  bool ReplaceMode() const;
  // After OK in replace mode: "F" + the checked field's number.
  std::string SelectedField;
  // The checked field numbers in list order.
  std::vector<int> CheckedFields() const;

  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QListWidget* fieldNameLBox_;
  QRadioButton* addRBtn_;
  QRadioButton* replaceRBtn_;
  QPushButton* okBtn_;
};

}  // namespace vyr
