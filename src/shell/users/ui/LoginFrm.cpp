#include "shell/users/ui/LoginFrm.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/PasswordRules.h"
#include "common/SearchResults.h"
#include "common/ui/PrepareForm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;
using namespace literals;

TLoginFrm::TLoginFrm(QWidget* parent)
    : QDialog(parent), check_(!Global.CommandLine.ID.empty()), commandLine_(!Global.CommandLine.ID.empty()) {
  setObjectName("LoginFrm");
  setWindowTitle(Q(Global.ProductTitle));
  auto* outer = new QHBoxLayout(this);
  BigPanel = new QFrame(this);
  BigPanel->setObjectName("BigPanel");
  outer->addStretch();
  outer->addWidget(BigPanel);
  outer->addStretch();
  auto* panelLayout = new QHBoxLayout(BigPanel);
  auto* logoPanel = new QFrame(BigPanel);
  logoPanel->setObjectName("LogoPanel");
  LogoImage = new QLabel(logoPanel);
  LogoImage->setObjectName("LogoImage");
  (new QVBoxLayout(logoPanel))->addWidget(LogoImage);
  panelLayout->addWidget(logoPanel);
  auto* pswPanel = new QFrame(BigPanel);
  pswPanel->setObjectName("PswPanel");
  auto* fields = new QVBoxLayout(pswPanel);
  fields->addWidget(new QLabel(Caption("請輸入登入帳號"), pswPanel));
  LoginIDEdit = new QLineEdit(pswPanel);
  LoginIDEdit->setObjectName("LoginIDEdit");
  fields->addWidget(LoginIDEdit);
  fields->addWidget(new QLabel(Caption("通行密碼"), pswPanel));
  PasswordEdit = new QLineEdit(pswPanel);
  PasswordEdit->setObjectName("PasswordEdit");
  PasswordEdit->setEchoMode(QLineEdit::Password);
  PasswordEdit->setMaxLength(static_cast<int>(kMaxPasswordLength));
  fields->addWidget(PasswordEdit);
  DaysLabel1 = new QLabel(pswPanel);
  DaysLabel1->setObjectName("DaysLabel1");
  DaysLabel2 = new QLabel(pswPanel);
  DaysLabel2->setObjectName("DaysLabel2");
  for (QLabel* label : {DaysLabel1, DaysLabel2}) {
    label->setToolTip(Caption("進入更改密碼視窗"));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    fields->addWidget(label);
  }
  panelLayout->addWidget(pswPanel);

  connect(LoginIDEdit, &QLineEdit::returnPressed, this, [this] { PasswordEdit->setFocus(); });
  connect(LoginIDEdit, &QLineEdit::editingFinished, this, &TLoginFrm::LoginIDEditExit);
  connect(PasswordEdit, &QLineEdit::returnPressed, this, &TLoginFrm::CheckLogin);
  PrepareForm(this, false);

  check_.OpenUserTable();
  if (commandLine_) {
    LoginIDEdit->setText(Q(Global.CommandLine.ID));
    PasswordEdit->setText(Q(Global.CommandLine.Password));
    WipeText(Global.CommandLine.Password);
    LoginDone = CheckLogin();
  }
  if (Global.RemoteDesktopMode)
    setWindowTitle(windowTitle() + Caption("　　Windows 登入帳號：") + Q(Global.WindowsUserName));
}

void TLoginFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  QPixmap logo(QString::fromStdString(ToFsPath(Global.UserImagePath + Global.LogoName + ".BMP").string()));
  LogoImage->setPixmap(logo);
}

bool TLoginFrm::CheckLogin() {
  std::string password = B5(PasswordEdit->text());
  ScopedWipe wipe(password);
  const LoginResult result = check_.Check(B5(LoginIDEdit->text()), password);
  switch (result) {
    case LoginResult::Accepted:
      PasswordEdit->clear();
      accept();
      return true;
    case LoginResult::RetryId: LoginIDEdit->setFocus(); break;
    case LoginResult::RetryPassword:
      PasswordEdit->clear();
      PasswordEdit->setFocus();
      break;
    case LoginResult::PasswordChanged:
      setResult(0);
      PasswordEdit->clear();
      LoginIDEditExit();
      LoginIDEdit->setFocus();
      break;
    case LoginResult::Cancelled:
      PasswordEdit->clear();
      reject();
      break;
  }
  return false;
}

void TLoginFrm::LoginIDEditExit() {
  std::string lead, rest, whole;
  if (AeoPasswordRulesOn()) PasswordAgeNotice(B5(LoginIDEdit->text()), lead, rest, whole);
  DaysLabel1->setText(Q(lead));
  DaysLabel2->setText(Q(rest));
}

void TLoginFrm::DaysLabelClick() {
  if (LoginIDEdit->text().isEmpty()) {
    ShowMessageBox("登入帳號要先輸入 !"_b5, mtWarning, mbOK);
    return;
  }
  ShowChangePasswordDialog(B5(LoginIDEdit->text()));
  PasswordEdit->clear();
  LoginIDEditExit();
  LoginIDEdit->setFocus();
}

bool TLoginFrm::eventFilter(QObject* object, QEvent* event) {
  if ((object == DaysLabel1 || object == DaysLabel2) && event->type() == QEvent::MouseButtonRelease) {
    DaysLabelClick();
    return true;
  }
  return QDialog::eventFilter(object, event);
}

void TLoginFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1213);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
