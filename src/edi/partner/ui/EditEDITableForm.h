// "編輯EDI轉換表": one EDI conversion table maintained row by row, the
// columns beside the grid laid out by the row's shape.
#pragma once

#include <QDialog>

#include <map>
#include <memory>
#include <string>

#include "edi/partner/ConversionRows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class FieldBoxes;
class Table;
class TMKGrid;

class TEditEDITableForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditEDITableForm(QWidget* parent = nullptr);
  ~TEditEDITableForm() override;

  // The table to edit: its database (folder or alias; empty for the
  // program's database) and name. Set before the form is shown.
  void SetEDITable(const std::string& database, const std::string& tableName);
  Table& EDITable() { return *table_; }

  void FormShow();
  void ExitBitBtnClick();
  // The row's columns again, laid out by its shape.
  void EDITableAfterScroll();
  void EDITableAfterInsert();
  void ShapeDBCBoxClick(int item);
  void ModeDBCBoxClick(int item);
  void IsLoopDBCBoxClick(bool checked);
  // Leaving the EntryNo or the LookupDB edit shows or hides the lookup edits.
  void DBEditExit();
  void LookupDBEditExit();

  QLabel* TitleLB = nullptr;
  TMKGrid* EDIDBGrid = nullptr;
  QWidget* EDIDBNavigator = nullptr;
  QComboBox* ModeDBCBox = nullptr;
  QComboBox* ShapeDBCBox = nullptr;
  QCheckBox* IsLoopDBCBox = nullptr;
  QLineEdit *SerialNoDBEdit = nullptr, *MarkDBEdit = nullptr, *DescriptionDBEdit = nullptr;
  QLineEdit *FixStrDBEdit = nullptr, *EntryNoDBEdit = nullptr, *MinLenDBEdit = nullptr,
            *MaxLenDBEdit = nullptr;
  QLineEdit *IntLenDBEdit = nullptr, *DecLenDBEdit = nullptr, *ReadSPosDBEdit = nullptr,
            *ReadLenDBEdit = nullptr;
  QLineEdit *LookupDBEdit = nullptr, *LookupKeyDBEdit = nullptr, *ResultFieldDBEdit = nullptr,
            *FormatDBEdit = nullptr;
  QLabel* NoteLabel = nullptr;
  QPushButton* ExitBitBtn = nullptr;

  // The label of a column's edit ("IntLen" ...).
  QLabel* LabelOf(const std::string& field) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc leaves the editor as closing it does: the row being typed is posted.
  void reject() override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void ApplyLayout(const std::string& shape);
  void ApplyLookupRule();
  void ShowRow();
  void PostPending();
  std::string CurrentShape() const;

  std::unique_ptr<Table> table_;
  FieldBoxes* boxes_ = nullptr;
  std::map<std::string, QLabel*> labels_;
  std::string currentShape_;
  bool shown_ = false;
  bool filling_ = false;
};

// Opens the editor modally on the conversion table of the database with the
// title "編輯 EDI " + message + " 轉換表".
void OpenEDITableEditor(QWidget* parent, const std::string& tableName, const std::string& message);
// The same with the whole title (Big5), passed through the regional wording.
void OpenEDITableEditorTitled(QWidget* parent, const std::string& tableName, const std::string& title);

}  // namespace vyr
