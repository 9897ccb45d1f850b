// What the domestic and foreign firm forms share: the firm table in a grid
// with the current firm's fields beneath it, opened for maintenance or as a
// picker on a start key (the header editor's look-ups, the search dialog's
// add and change buttons), the search, and the post and delete rules of a
// firm code.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class DbError;
class FieldBoxes;
class TMKGrid;
class Table;

class TFirmPickFrm : public QDialog {
  Q_OBJECT

 public:
  ~TFirmPickFrm() override;

  // Set by the caller before exec().
  std::string DBaseName;        // database alias; empty: the main database
  std::string LookupTableName;  // the firm table; empty: the setting's
  std::string KeyFieldName;     // the column to open on and return ("Code", "BusinessCode")
  std::string KeyValue;         // in: the start key; out: the chosen firm's key
  bool AppendIfMissing = false;
  int PickMode = 0;    // 1: opened by the search dialog
  int SelectMode = 0;  // 1: the table stays on the chosen row after OK

  int exec() override;
  void FormShow();
  // Posts a pending edit, returns the key column's value; result 1.
  void SelectBtnClick();
  // The name the header editor's look-ups press.
  void OKSBtnClick() { SelectBtnClick(); }
  void ExitBtnClick();
  void SearchBtnClick();
  virtual void PrintBtnClick() = 0;
  // Posts a pending edit by the firm rules; false (the row stays in edit)
  // when it is refused.
  bool PostPending();
  // The refusal of a save: a duplicate code, an empty code, another error.
  void ReportPostError(const DbError& error);
  void InsertRow();
  void DeleteRow();

  Table& FirmTable() { return *table_; }
  std::string TableName() const { return tableName_; }

  TMKGrid* FirmDBGrid = nullptr;
  QWidget* FirmDBNavigator = nullptr;
  QPushButton* SelectBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  struct GridColumn {
    const char* Field;
    const char* Title;
    int Width;
  };
  struct FieldBox {
    const char* Field;
    const char* Label;
    bool Memo = false;
  };
  TFirmPickFrm(QWidget* parent, const char* name, const char* caption, std::string defaultTable,
               std::string searchStyle, std::vector<GridColumn> columns, std::vector<FieldBox> boxes);

  // The help page F1 opens, set by each firm window.
  int HelpPage = 0;
  // Captions of the exit button of a picker and of the select button opened
  // by the search dialog.
  const char* PickerExitCaption = "取消(X)";
  const char* PickModeSelectCaption = "確定(O)";
  // Whether a search answer whose locate fails with an error is looked for
  // row by row (ending on the last row); otherwise the current row stays. An
  // answer the locate simply does not find always leaves the current row.
  bool WalkOnFailedLocate = true;

  // A firm was saved or deleted (its code); the domestic form keeps the
  // customers in step.
  virtual void FirmPosted() {}
  virtual void FirmDeleted(const std::string&) {}
  // The layout beside the buttons, for the buttons a form adds.
  QGridLayout* ExtraButtons() const { return extraButtons_; }
  // The labels and boxes of the fields, two to a row, and the boxes bound to
  // the firm's row, for the boxes a form adds.
  QGridLayout* FieldGrid() const { return fields_; }
  FieldBoxes& Boxes() const { return *boxes_; }
  void ShowRow();
  bool ReadOnly() const { return readOnly_; }
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // Lets the grid go and closes the table (FormShow opens it again).
  void CloseTable();

 private:
  void StoreMemo(const std::string& field, QPlainTextEdit* edit);
  // Sets the four buttons in this order at the right of the window.
  void PlaceButtons(const std::vector<QPushButton*>& order);

  std::unique_ptr<Table> table_;
  std::string defaultTable_, tableName_, searchStyle_;
  std::vector<GridColumn> columns_;
  FieldBoxes* boxes_ = nullptr;
  std::vector<std::pair<std::string, QPlainTextEdit*>> memos_;
  QGridLayout* extraButtons_ = nullptr;
  QGridLayout* fields_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  bool readOnly_ = false;
  bool shown_ = false;
  bool appending_ = false;
  bool filling_ = false;
};

}  // namespace vyr
