// TChangeFieldPosFrm, the dialog that moves the horizontal print place of the
// placed fields of one body type and number on every form at once, over the
// form-field table (CB24 of a master form, CB24L of a sub-form library).
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vyr {

class Table;
class TMKGrid;

class TChangeFieldPosFrm : public QDialog {
  Q_OBJECT

 public:
  TChangeFieldPosFrm(const std::string& folder, const std::string& tableName, QWidget* owner = nullptr);
  ~TChangeFieldPosFrm() override;

  // Set once any row moved or was edited; the dialog then ends with OK.
  bool Changed = false;

  void DoBtnClick();
  void ExitBtnClick();

 protected:
  void reject() override;

 private:
  void ApplyFilter();
  // The typed field number, -1 for any.
  int FilterFieldNo() const;

  std::string folder_, tableName_;
  std::unique_ptr<Table> table_;
  QString enteredNo_;
  QComboBox* FieldTypeCBox = nullptr;
  QLineEdit* FieldNoEdit = nullptr;
  QComboBox* AdjustCBox = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QPushButton* DoBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  TMKGrid* FieldDBGrid = nullptr;
  QWidget* FieldDBNavigator = nullptr;
};

// Runs the dialog; true when a place was changed.
bool ChangeFieldPositions(QWidget* owner, const std::string& folder, const std::string& tableName);

}  // namespace vyr
