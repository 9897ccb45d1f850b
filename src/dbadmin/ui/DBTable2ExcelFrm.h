// TDBTable2ExcelFrm, "資料庫匯出至 Excel": one table's rows to workbooks,
// through the file manager's export window.
#pragma once

#include <QDialog>

#include <string>

#include "dbadmin/excel/TableToExcel.h"

// The class holds only pointers to these widgets, so their names suffice here and the Qt headers
// stay in the source file.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vyr {

// The click handlers are public members that the form also calls itself, since setting a button or
// box from code emits no click.
class TDBTable2ExcelFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBTable2ExcelFrm(QWidget* owner = nullptr);

  void DatabaseRBtnClick();
  void AliasRBtnClick();
  void ByFieldCBoxClick();
  void UnuseTempXLSCBoxClick();
  void DBaseDirSBtnClick();
  void SelectTableNameSBtnClick();
  void SelectExcelTempSBtnClick();
  void SelectExcelOutSBtnClick();
  void OKBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Choices reads the widgets and ShowChoices writes them; a new option needs a line in both.
  TableToExcelChoices Choices() const;
  void ShowChoices(const TableToExcelChoices& choices);
  void ApplyTablePattern();
  void ApplyOutputPattern();

  // The widgets are created in the constructor as children of the form, which deletes them; these
  // pointers do not own them.
  QRadioButton* DatabaseRBtn = nullptr;
  QRadioButton* AliasRBtn = nullptr;
  QLineEdit* DatabaseEdit = nullptr;
  QToolButton* DBaseDirSBtn = nullptr;
  QLineEdit* TableNameEdit = nullptr;
  QToolButton* SelectTableNameSBtn = nullptr;
  QLineEdit* DBaseSpecEdit = nullptr;
  QLabel* ExcelLabel1 = nullptr;
  QLineEdit* ExcelTempEdit = nullptr;
  QToolButton* SelectExcelTempSBtn = nullptr;
  QLabel* ExcelLabel2 = nullptr;
  QLineEdit* SheetEdit = nullptr;
  QCheckBox* UnuseTempXLSCBox = nullptr;
  QCheckBox* ExcelOutHeadCBox = nullptr;
  QLabel* ExcelNameLabel = nullptr;
  QLineEdit* FileSpecEdit = nullptr;
  QLabel* ExcelEndLabel = nullptr;
  QLineEdit* OutExcelEdit = nullptr;
  QToolButton* SelectExcelOutSBtn = nullptr;
  QCheckBox* ByFieldCBox = nullptr;
  QLineEdit* DataFieldEdit = nullptr;
  QCheckBox* ExcelOldMethodCBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // The trimmed pattern texts at the moment their edits received the focus. The event filter
  // compares them when the focus leaves and applies a pattern only if it differs.
  std::string enteredTablePattern_;
  std::string enteredOutputPattern_;
};

}  // namespace vyr
