// The accounts dialog "設定員工登入帳號": the accounts in a grid with a
// navigator, the current account's name, id, rights, team and remark, its
// password typed twice, its own settings text and the printed list.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "shell/users/UserAccounts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vyr {

class TMKGrid;

class TSetIDFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetIDFrm(QWidget* parent = nullptr);
  ~TSetIDFrm() override;

  UserAccounts& Accounts() { return accounts_; }

  // The navigator's buttons.
  void First();
  void Prior();
  void Next();
  void Last();
  void InsertRow();
  void DeleteRow();
  bool PostRow();
  void CancelRow();

  void PSW1EditEnter();
  void PSW1EditExit();
  void PSW2EditEnter();
  void PSW2EditExit();
  void EditVYRINISBtnClick();
  void PrintBtnClick();
  void ExitBtnClick() { close(); }
  // The duplicate-id question; true when the dialog may close.
  bool FormCloseQuery();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc closes through the close steps as the window button does.
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QLineEdit* AddTextBox(QWidget* parent, const char* name, const char* field);
  // Shows the current row in the boxes.
  void ShowRow();
  // Shows the password boxes as the accounts keep them.
  void ShowBoxes();
  void FieldEdited(const char* field, const std::string& text);
  void RightClicked(const char* field, bool on);
  // Posts a pending edit before a move; false when the row stays in edit.
  bool SaveBeforeMove();
  // Shows the row after a refused or failed post.
  void PostFailed();
  // Lets go of the table's events and the grid before the table closes.
  void DetachTable();

  UserAccounts accounts_;
  TMKGrid* VYRPSWDBGrid = nullptr;
  QWidget* VYRPSWDBNavigator = nullptr;
  std::map<std::string, QLineEdit*> textBoxes_;
  std::map<std::string, QCheckBox*> rightBoxes_;
  QLineEdit* PSW1Edit = nullptr;
  QLineEdit* PSW2Edit = nullptr;
  QLabel* AgainLabel = nullptr;
  QLabel* DaysLabel = nullptr;
  QLabel* VANIDLabel = nullptr;
  QWidget* DeclNoPanel = nullptr;
  QToolButton* EditVYRINISBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  std::string psw1Entered_;
  bool showing_ = false;
  bool shown_ = false;
  bool closing_ = false;
};

}  // namespace vyr
