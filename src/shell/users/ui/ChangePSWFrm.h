// The password-change dialog "更改個人密碼": the old password, the new one
// twice; the account is UserID, or the logged-in user when it is empty.
#pragma once

#include <QDialog>

#include <string>

#include "shell/users/PasswordChange.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class TChangePSWFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TChangePSWFrm(QWidget* parent = nullptr);

  std::string UserID;

  void FormShow();
  void OldPSWEditExit();
  void PasswordEditExit();
  void ConfirmEditExit();
  void OkBtnClick();
  void CancelBtnClick() { reject(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void EmptyAndFocus(QLineEdit* edit);

  PasswordChange change_;
  QLabel* LoginIDLabel = nullptr;
  QLabel* LoginUserLabel = nullptr;
  QLabel* DaysLabel1 = nullptr;
  QLabel* DaysLabel2 = nullptr;
  QLineEdit* OldPSWEdit = nullptr;
  QLineEdit* PasswordEdit = nullptr;
  QLineEdit* ConfirmEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  bool shown_ = false;
};

}  // namespace vyr
