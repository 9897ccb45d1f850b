// The login dialog over the whole screen: the id and the password (Enter in
// the password box checks them, Esc gives up), the logo, and the two day
// labels that open the password change. From the command line the check runs at creation (LoginDone).
#pragma once

#include <QDialog>

#include <memory>

#include "shell/users/LoginCheck.h"

class QLabel;
class QLineEdit;
class QFrame;

namespace vyr {

class TLoginFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoginFrm(QWidget* parent = nullptr);

  // The result of the command-line check made at creation.
  bool LoginDone = false;

  bool CheckLogin();
  void LoginIDEditExit();
  void DaysLabelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  LoginCheck check_;
  bool commandLine_ = false;
  QFrame* BigPanel = nullptr;
  QLabel* LogoImage = nullptr;
  QLineEdit* LoginIDEdit = nullptr;
  QLineEdit* PasswordEdit = nullptr;
  QLabel* DaysLabel1 = nullptr;
  QLabel* DaysLabel2 = nullptr;
};

}  // namespace vyr
