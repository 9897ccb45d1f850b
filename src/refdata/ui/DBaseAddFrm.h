// The code-database picker "選擇或新增資料庫資料": one table of a code
// database in a grid, to choose the row whose value goes into an entry
// field, to search it, or to add and change rows on the spot.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DataSet.h"
#include "refdata/CodeDatabasePicker.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace vyr {

class Table;
class TMKGrid;

class TDBaseAddFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBaseAddFrm(QWidget* parent = nullptr);
  ~TDBaseAddFrm() override;

  // Input, set before exec().
  std::string DBaseName, TableName;
  std::string ReturnField, ReturnValue;  // ReturnValue is also the output
  std::string SecondKeyField, SecondKeyValue;
  std::string FilterField, FilterValue;
  std::string CustomerCode;
  bool AppendNew = false;
  int UpdateMode = 0;
  std::string LocateField1, LocateField2, LocateValue1, LocateValue2;
  std::vector<std::string> HiddenFields;
  void AddField(const std::string& name) { HiddenFields.push_back(name); }

  // Output, valid after Accepted while the picker lives.
  std::string ChosenContent;
  Bookmark ChosenBookmark;
  int KeyCount = 0;
  std::vector<std::string> KeyNames, KeyValues;

  void FormShow();
  void OKSBtnClick();
  void SearchSBtnClick();
  void CancelSBtnClick();
  void CharMapSBtnClick();
  // Opens the memo editor on the selected column when it is a memo field.
  void DBDataDBGridEditButtonClick();
  void InsertRow();
  void DeleteRow();
  // The picker's text, put into the selected cell at its end.
  void WMCharMapText(const QString& text);

  Table& DataTable() { return *table_; }
  bool ReadOnly() const { return readOnly_; }

  TMKGrid* DBDataMKGrid = nullptr;
  QWidget* DBDataDBNavigator = nullptr;
  QLabel* DBaseNameLabel = nullptr;
  QPushButton* OKSBtn = nullptr;
  QPushButton* SearchSBtn = nullptr;
  QPushButton* CancelSBtn = nullptr;
  QToolButton* CharMapSBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  CodePickerStart Start() const;
  bool PostPending();

  std::unique_ptr<Table> table_;
  bool goods_ = false;
  bool hasVanId_ = false;
  bool readOnly_ = false;
  bool shown_ = false;
  // The row the caller asked for is being appended: no copy question.
  bool appendingNew_ = false;
};

}  // namespace vyr
