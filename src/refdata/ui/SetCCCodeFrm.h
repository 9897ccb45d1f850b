// The tariff and tax-rate database "設定稅則稅率資料庫": maintenance of
// CCCode with its descriptions, recycling marks and second-column rates,
// the imports of the customs authority's tariff files, and the tariff-code
// picker of the rest of the program (KeyFieldName set before exec()).
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "platform/db/DataSet.h"
#include "platform/system/Clock.h"
#include "refdata/TariffRows.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace vyr {

class FieldBoxes;
class Query;
class Table;
class TMKGrid;

class TSetCCCodeFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetCCCodeFrm(QWidget* parent = nullptr);
  ~TSetCCCodeFrm() override;

  // Picker members: set before exec(), read after it returned Accepted.
  std::string KeyFieldName;  // empty: maintenance
  std::string KeyValue;
  TDateTime ValidOnDate = 0;
  bool AppendIfMissing = false;
  int PickMode = 0;               // 1: the pick button reads "確 定(O)"; 2: no bookmark
  std::string SelectedStartDate;  // "yyyy/mm/dd"
  Bookmark SelectedBookmark;

  void FormShow();
  void SelectOneBtnClick();
  void ExitBtnClick();
  void reject() override;
  void CSearchBtnClick();
  void ESearchBtnClick();
  void ImportBtnClick();
  // One kind of tariff file (1 to 5) read from lines; the form is restored
  // and the result shown.
  void ImportTariffFile(int kind, const std::vector<std::string>& lines);
  void FromMorvekSBtnClick();
  void CCCode2dASBtnClick();
  // Stores the pending edits, which the customs EDI system reads from the
  // same tables.
  void CCCodeToEDISBtnClick();
  // The whole note of a hint line (0-based) in a message box.
  void HintLBoxDblClick(int line);
  void CloseBtnClick();
  void ShowOverdueCCCodeCBoxClick();
  void FullCodeCBoxClick();
  void DisplayCCCodeSymbolBitBtnClick();
  // A key typed into the code grid: digits jump to the code typed.
  void CCCodeDBGridKey(int key);
  // Posts the row by the save rule; false (message shown) when refused.
  bool PostTariffRow();
  // Before the grid itself leaves the current row: a pending edit is posted
  // by the save rule (a new row nothing was typed into is left to the grid,
  // which drops it); false when the code was refused.
  bool LeaveRowByGrid();
  void DeleteTariffRow();
  void GoNearestCode(const std::string& code);

  Query& GridDataSet() { return *rows_; }
  Table& NameDataSet() { return *names_; }
  const TariffTypedKey& TypedKey() const { return typed_; }

  TMKGrid* CCCodeDBGrid = nullptr;
  QWidget* CCCodeDBNavigator = nullptr;
  QLineEdit* CNameEdit = nullptr;
  QLineEdit* RecoveryDBEdit = nullptr;
  QLineEdit* GoodsDBEdit = nullptr;
  QWidget* RatePanel = nullptr;
  QWidget* CCCode2dPanel = nullptr;
  QLabel* CCCode2dLabel = nullptr;
  TMKGrid* CCCode2dGrid = nullptr;
  QListWidget* HintLBox = nullptr;
  QPushButton* SelectOneBtn = nullptr;
  QPushButton* ImportBtn = nullptr;
  QPushButton* CSearchBtn = nullptr;
  QPushButton* ESearchBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  QToolButton* FromMorvekSBtn = nullptr;
  QToolButton* CCCodeToEDISBtn = nullptr;
  QToolButton* CCCode2dASBtn = nullptr;
  QToolButton* DisplayCCCodeSymbolBitBtn = nullptr;
  QCheckBox* ShowOverdueCCCodeCBox = nullptr;
  QCheckBox* FullCodeCBox = nullptr;
  QPushButton* CloseBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void OpenRows();
  void PositionPicker();
  // The current row's details, hints and second-column rates on screen.
  void RowChanged();
  void PostPendingEdits();
  void FillSecondColumn();
  void CreateSecondColumnScratchTable();
  bool LocateCode(const std::string& code);
  void SearchDescriptions(const std::string& table, const std::string& keyField);
  std::string CurrentCode();

  std::unique_ptr<Query> rows_;
  std::unique_ptr<Table> names_;
  std::unique_ptr<Table> recovery_;
  std::unique_ptr<Table> secondColumn_;
  FieldBoxes* boxes_ = nullptr;
  TariffTypedKey typed_;
  bool canEdit_ = false;
  bool hasRecovery_ = false;
  bool shown_ = false;
  // The import dialog's next start folder; empty: the shared folder.
  std::string importFolder_;
};

}  // namespace vyr
