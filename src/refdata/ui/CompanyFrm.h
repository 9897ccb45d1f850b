// The company profile "公司基本資料": the own firm's profile row (basic
// page) and the customs-connection rows of its broker boxes (connection
// page) in table Company. The connection password is edited in a password
// box and never shown in the grid.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace vyr {

class FieldBoxes;
class TMKGrid;
class Table;

class TCompanyFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCompanyFrm(QWidget* parent = nullptr);
  ~TCompanyFrm() override;

  void FormShow();
  void BaseRBtnClick();
  void EDIRBtnClick();
  void OkSBtnClick();
  void CancelSBtnClick();
  void reject() override;
  void InsertBBtnClick();
  void DeleteBBtnClick();
  void EDIPathSBtnClick();
  // Saves a pending edit by the page's rule; false (the row stays in edit)
  // when it is refused or the database refuses it.
  bool PostPending();

  Table& CompanyTable() { return *table_; }

  QRadioButton* BaseRBtn = nullptr;
  QRadioButton* EDIRBtn = nullptr;
  QWidget* MainPanel = nullptr;
  QStackedWidget* Pages = nullptr;
  TMKGrid* BrokerBoxDBGrid = nullptr;
  QWidget* BrokerBoxDBNavigator = nullptr;
  QPushButton* InsertBBtn = nullptr;
  QPushButton* DeleteBBtn = nullptr;
  QToolButton* EDIPathSBtn = nullptr;
  QPushButton* OkSBtn = nullptr;
  QPushButton* CancelSBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenPage(bool basic);
  void ShowRow();
  bool IsFirstRowOfTable();
  void Finish(bool ok);

  std::unique_ptr<Table> table_;
  FieldBoxes* basicBoxes_ = nullptr;
  FieldBoxes* connectionBoxes_ = nullptr;
  bool basicPage_ = true;
  bool perVan_ = false;
  bool shown_ = false;
  bool finished_ = false;
  bool closing_ = false;  // the close box: its own posting rule, no cancel
};

}  // namespace vyr
