// The customs flat EDI conversion form "通關資料邏輯檢查及轉換": the message
// choice, the filters and the listing of open declarations, the conversion
// of the chosen rows (items or condensed list, with or without the logic
// check) with its result memo, the view of the EDI file and the start of the
// EDI sender.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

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
  // The rows of the listing (file path and name).
  const std::vector<ConversionRow>& ListedRows() const { return rows_; }
  const FlatConversionRun& Conversion() const { return run_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadChoices();
  void FillCustomerChoices();
  void ConvertSelectedFiles(bool condensed);
  void ShowMemo();
  void FollowBrokerBox();
  std::string MessageEntry() const;

  QComboBox* MessageNoCBox = nullptr;
  QLineEdit* FromDateEdit = nullptr;
  QLineEdit* ToDateEdit = nullptr;
  QLineEdit* AppNoFromEdit = nullptr;
  QLineEdit* AppNoToEdit = nullptr;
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
  FlatConversionRun run_;
  bool loading_ = false;
};

// Installs the forgetting of the remembered message when the default work loads.
void InstallEDIMessageForms();

}  // namespace vyr
