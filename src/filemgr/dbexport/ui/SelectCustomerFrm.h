// TSelectCustomerFrm, "選擇客戶名稱": the customers whose data files an export
// format takes, picked by code or by the whole customer line, found by a
// prefix or any part of code or name; "全部客戶" stands for every customer.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "exchange/dbexport/CustomerChoice.h"

class QKeyEvent;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSelectCustomerFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectCustomerFrm(QWidget* owner = nullptr);
  ~TSelectCustomerFrm() override;

  // The customer lines (code padded to codeWidth, a blank, the name) and the
  // caller's current items, which CallerItems() replaces on OK.
  void SetCustomerChoices(const std::vector<std::string>& lines, int codeWidth,
                          const std::vector<std::string>& callerItems);
  std::vector<std::string> CallerItems() const;

  void AddBtnClick();
  void DeleteBtnClick();
  void SearchBtnClick();
  void OKBtnClick();

  QListWidget *CustAllListBox = nullptr, *CustOneListBox = nullptr, *SelectedLBox = nullptr;
  QLineEdit* SearchEdit = nullptr;
  QPushButton *SearchBtn = nullptr, *AddBtn = nullptr, *DeleteBtn = nullptr, *ClearBtn = nullptr,
              *AllBtn = nullptr, *SelectAllBtn = nullptr;
  QRadioButton *PFixRBtn = nullptr, *PartRBtn = nullptr;

 protected:
  // F1 opens the help viewer at the dialog's page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowChosen();
  void SetSearchFresh(bool fresh);
  std::vector<int> SelectedIndexes() const;

  std::unique_ptr<CustomerChoice> choice_;
  std::vector<std::string> result_;
  bool freshSearch_ = true;
};

}  // namespace vyr
