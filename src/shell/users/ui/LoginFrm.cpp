#include "shell/users/ui/LoginFrm.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/PasswordRules.h"
#include "platform/picture/render/PictureFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;
using namespace literals;

namespace {

constexpr int kLoginFontPixels = 16;
constexpr int kLoginEditWidth = 220;
constexpr int kLogoHeight = 120;

}  // namespace

TLoginFrm::TLoginFrm(QWidget* parent)
    : QDialog(parent), check_(!Global.CommandLine.ID.empty()), commandLine_(!Global.CommandLine.ID.empty()) {
  setObjectName("LoginFrm");
  setWindowTitle(Q(Global.ProductTitle));
  // A fixed dialog: a title and a close button, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // A dialog of its own size in the middle of the screen: the id and
  // password beside the logo, OK and Cancel below them.
  QFont font = this->font();
  font.setPixelSize(kLoginFontPixels);
  setFont(font);
  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  BigPanel = new QFrame(this);
  BigPanel->setObjectName("BigPanel");
  outer->addWidget(BigPanel);
  auto* panelLayout = new QHBoxLayout(BigPanel);
  auto* logoPanel = new QFrame(BigPanel);
  logoPanel->setObjectName("LogoPanel");
  LogoImage = new QLabel(logoPanel);
  LogoImage->setObjectName("LogoImage");
  LogoImage->setAlignment(Qt::AlignCenter);
  (new QVBoxLayout(logoPanel))->addWidget(LogoImage);
  panelLayout->addWidget(logoPanel);
  auto* pswPanel = new QFrame(BigPanel);
  pswPanel->setObjectName("PswPanel");
  auto* fields = new QVBoxLayout(pswPanel);
  fields->addWidget(new QLabel(Caption("請輸入登入帳號"), pswPanel));
  LoginIDEdit = new QLineEdit(pswPanel);
  LoginIDEdit->setObjectName("LoginIDEdit");
  LoginIDEdit->setMinimumWidth(kLoginEditWidth);
  fields->addWidget(LoginIDEdit);
  fields->addWidget(new QLabel(Caption("通行密碼"), pswPanel));
  PasswordEdit = new QLineEdit(pswPanel);
  PasswordEdit->setObjectName("PasswordEdit");
  PasswordEdit->setEchoMode(QLineEdit::Password);
  PasswordEdit->setMaxLength(static_cast<int>(kMaxPasswordLength));
  PasswordEdit->setMinimumWidth(kLoginEditWidth);
  fields->addWidget(PasswordEdit);
  DaysLabel1 = new QLabel(pswPanel);
  DaysLabel1->setObjectName("DaysLabel1");
  DaysLabel2 = new QLabel(pswPanel);
  DaysLabel2->setObjectName("DaysLabel2");
  for (QLabel* label : {DaysLabel1, DaysLabel2}) {
    label->hide();
    label->setToolTip(Caption("進入更改密碼視窗"));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    fields->addWidget(label);
  }
  panelLayout->addWidget(pswPanel);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(Caption("確  定 (&O)"), this);
  OKBtn->setObjectName("OKBtn");
  CancelBtn = new QPushButton(Caption("取  消 (&X)"), this);
  CancelBtn->setObjectName("CancelBtn");
  // Enter is the dialog's own key (keyPressEvent): no button takes it.
  for (QPushButton* button : {OKBtn, CancelBtn}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  outer->addLayout(buttons);

  connect(LoginIDEdit, &QLineEdit::editingFinished, this, &TLoginFrm::LoginIDEditExit);
  connect(OKBtn, &QPushButton::clicked, this, &TLoginFrm::CheckLogin);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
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
  QPixmap logo = QPixmap::fromImage(ReadPictureFile(
      QString::fromStdString(ToFsPath(Global.UserImagePath + Global.LogoName + ".BMP").string())));
  if (logo.height() > kLogoHeight) logo = logo.scaledToHeight(kLogoHeight, Qt::SmoothTransformation);
  LogoImage->setPixmap(logo);
  LogoImage->setVisible(!logo.isNull());
  QDialog::showEvent(event);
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
  // Empty day labels take no room below the password.
  DaysLabel1->setVisible(!lead.empty());
  DaysLabel2->setVisible(!rest.empty());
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

// Enter in the id box goes on to the password, on Cancel it cancels, and
// anywhere else it logs in. Esc cancels as in every dialog.
void TLoginFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1213);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (focusWidget() == LoginIDEdit)
      PasswordEdit->setFocus();
    else if (focusWidget() == CancelBtn)
      reject();
    else
      CheckLogin();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
