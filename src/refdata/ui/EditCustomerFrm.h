// The customer maintenance "客戶資料維護": customers with their short name
// and name, the clerks who handle each customer (chosen from the users of
// the program on a second panel) and each customer's work plan. Short
// names that registered data files still use are not renamed or deleted.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vyr {

class DataSet;
class TMKGrid;
class Table;

class TEditCustomerfrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditCustomerfrm(QWidget* parent = nullptr);
  ~TEditCustomerfrm() override;

  // Set before exec(): the customer to position on and the placement (-1
  // keeps the designed value).
  std::string StartCode;
  int StartLeft = -1, StartTop = -1, StartWidth = -1, StartHeight = -1;
  // True after any customer row was posted or deleted.
  bool CustomersChanged = false;

  void FormShow();
  void UserPanelClick();
  void ToAllSBtnClick();
  void SelectBtnClick();
  void CancelBtnClick();
  void ResetAllSBtnClick();
  void DeleteOneSBtnClick();
  void ToDoListPanelClick();
  void BatchStrEditSBtnClick();
  void CancelBBtnClick();
  // The navigator's post and delete; false when refused or failed (shown).
  bool PostCustomer();
  bool DeleteCustomer();

  Table& CustomerTable() { return *customers_; }
  bool CanEdit() const { return canEdit_; }

  QWidget* MainPanel = nullptr;
  TMKGrid* CustomerDBGrid = nullptr;
  QWidget* CustomerNavigator = nullptr;
  QPushButton* UserPanel = nullptr;
  QPushButton* ToDoListPanel = nullptr;
  QPlainTextEdit* UserDBMemo = nullptr;
  QPlainTextEdit* ToDoListDBMemo = nullptr;
  QToolButton* BatchStrEditSBtn = nullptr;
  QPushButton* CancelBBtn = nullptr;
  QWidget* SelectPanel = nullptr;
  QLabel* SelectLabel = nullptr;
  QTableWidget* VYRPSWDBGrid = nullptr;
  QPushButton* SelectBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QToolButton* ToAllSBtn = nullptr;
  QToolButton* ResetAllSBtn = nullptr;
  QToolButton* DeleteOneSBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // Walks every customer row in table order: a row the change put into
  // edit state is posted, and one whose post fails is cancelled.
  void ChangeEveryCustomer(const std::function<bool(DataSet&)>& change);
  void LoadClerks();
  std::vector<std::string> ChosenClerks() const;
  void ShowMemos();
  void MemoEdited(const char* field, QPlainTextEdit* memo);
  void ShowMainPanel();
  void UpdateSelectTexts();
  void CloseTables();
  std::string CurrentCode();

  std::unique_ptr<Table> customers_;
  std::string oldCode_;
  bool canEdit_ = false;
  bool allCustomers_ = false;
  bool shown_ = false;
  bool closed_ = false;
  bool fillingMemos_ = false;
  // Set while a post runs the guarded way (in-use check, firms renamed).
  bool guardedPost_ = false;
};

}  // namespace vyr
