// The customs flat EDI conversion form "通關資料邏輯檢查及轉換": the message
// choice, the filters and the listing of open declarations, the conversion
// of the chosen rows (items or condensed list, with or without the logic
// check) with its result memo, the view of the EDI file and the start of the
// EDI sender.
#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "common/registry/GridLayouts.h"
#include "edi/flat/EDIConversion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace vyr {

class TEDIMsgFrm : public QDialog {
 public:
  explicit TEDIMsgFrm(QWidget* owner = nullptr);

  void OpenDeclarationQuery();
  void SelectAllRows();
  void ItemBtnClick();
  void StatBtnClick();
  void ViewBtnClick();
  void SendBtnClick();
  void ResultExitSBtnClick();
  void MsgEditSBtnClick();
  // Lists again ordered by the column (its registry name); with toggle the
  // same column sorts the other way. A click on a column title toggles.
  void SortByColumn(const std::string& column, bool toggle);
  // The popup menu: the current column hidden, or the designed columns back.
  void HideCurrentColumn();
  void RestoreDefaultColumns();
  // The customer search; the found customer becomes the choice.
  void SearchCustomerClick();
  // The ellipsis of a number column on the current row: the clearance-status
  // query (kind 0 by AppNo, 1 by Registration or SONo).
  void StatusEllipsisClick(const std::string& column);
  // The order-number panel instead of the dates (true) or back.
  void UseOrderNumbers(bool on);
  // The rows of the listing (file path and name).
  const std::vector<ConversionRow>& ListedRows() const { return rows_; }
  const FlatConversionRun& Conversion() const { return run_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  // A filter edit remembers its trimmed text when entered; the upper
  // declaration number, entered empty, takes the lower one and lists again.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void ShowColumns();
  void ShowEllipsisButtons();
  void LoadChoices();
  // The messages offered, the remembered or fitting one chosen, and the
  // note under the filters when the list is empty or short of a message.
  void FillMessageChoice();
  void FillCustomerChoices();
  void ConvertSelectedFiles(bool condensed);
  void ShowMemo();
  void FollowBrokerBox();
  // Leaving a filter edit lists again only when its trimmed text changed; a
  // date that reads shows in the display form, one that does not stays.
  void FilterEditLeft(QLineEdit* edit, bool date);
  std::string MessageEntry() const;

  QComboBox* MessageNoCBox = nullptr;
  QLabel* MessageNoteLabel = nullptr;
  QLineEdit* FromDateEdit = nullptr;
  QLineEdit* ToDateEdit = nullptr;
  QLineEdit* AppNoFromEdit = nullptr;
  QLineEdit* AppNoToEdit = nullptr;
  QLineEdit* OrderNoFromEdit = nullptr;
  QLineEdit* OrderNoToEdit = nullptr;
  QWidget* OrderNoPanel = nullptr;
  QWidget* DatePanel = nullptr;
  QWidget* AppNoPanel = nullptr;
  QPushButton* Switch1SBtn = nullptr;
  QPushButton* Switch2SBtn = nullptr;
  QPushButton* SearchCustomerBtn = nullptr;
  QComboBox* CustomerCBox = nullptr;
  QComboBox* OPNameCBox = nullptr;
  QLabel* EDIPathLabel = nullptr;
  QComboBox* EDIPathCBox = nullptr;
  QCheckBox* EDICheckedCBox = nullptr;
  QToolButton* MsgEditSBtn = nullptr;
  QTableWidget* FileManagerDBGrid = nullptr;
  QWidget* MainPanel = nullptr;
  QWidget* ResultPanel = nullptr;
  QPlainTextEdit* ResultMemo = nullptr;
  QPushButton* ResultExitSBtn = nullptr;
  QPushButton* ItemBtn = nullptr;
  QPushButton* StatBtn = nullptr;
  QPushButton* ViewBtn = nullptr;
  QPushButton* SendBtn = nullptr;
  QPushButton* CancelBBtn = nullptr;
  QPushButton* SelectAllBtn = nullptr;

  std::vector<std::string> messages_;
  std::vector<std::string> customers_;
  std::vector<ConversionRow> rows_;
  std::vector<std::string> rowBoxes_;
  // The values of each listed row that the status query needs.
  std::vector<std::map<std::string, std::string>> rowValues_;
  FileMgrGridColumns columns_;
  std::vector<std::string> shownColumns_;
  std::string userLayoutPath_;
  bool hasOrderNo_ = false;
  std::map<QLineEdit*, std::string> enteredText_;
  FlatConversionRun run_;
  bool loading_ = false;
  // The first listing of the form starts on the automation job's row.
  bool locateSlotRow_ = false;
};

// Installs the forgetting of the remembered message when the default work loads.
void InstallEDIMessageForms();

}  // namespace vyr
