/*
 * Shows the full-screen login and passes the id and password to check_, whose result decides
 * whether the dialog closes or which box gets the focus. An id from the command line takes the
 * same path through the boxes and CheckLogin, but already in the constructor, with the outcome
 * kept in LoginDone. Leaving the id box refreshes two labels about the password's age; clicking
 * one opens the password-change dialog for that id.
 */
#include "shell/users/ui/LoginFrm.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/PasswordRules.h"
#include "platform/picture/render/PictureFile.h"
#include "platform/report/render/FontAliases.h"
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

namespace {

// Changes one role in a copy of the widget's palette and leaves the other colours alone. A child
// widget does not fill its own background by default, so a background role needs the auto-fill to
// become visible.
void PaintLoginPart(QWidget* widget, QPalette::ColorRole role, std::int32_t color) {
  QPalette palette = widget->palette();
  palette.setColor(role, ReportQColor(color));
  widget->setPalette(palette);
  if (role == QPalette::Window || role == QPalette::Base) widget->setAutoFillBackground(true);
}

}  // namespace

// Both members are set from the same test, a non-empty command-line id, so the checker and the
// form agree on how the login began.
TLoginFrm::TLoginFrm(QWidget* parent)
    : QDialog(parent), check_(!Global.CommandLine.ID.empty()), commandLine_(!Global.CommandLine.ID.empty()) {
  setObjectName("LoginFrm");
  setWindowTitle(Q(Global.ProductTitle));
  // The login covers the whole screen, its panel centred across it; there
  // is no OK button: Enter in the password box logs in.
  setWindowState(windowState() | Qt::WindowFullScreen);
  QFont font = this->font();
  font.setPixelSize(kLoginFontPixels);
  setFont(font);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch();
  auto* row = new QHBoxLayout;
  row->addStretch();
  BigPanel = new QFrame(this);
  BigPanel->setObjectName("BigPanel");
  row->addWidget(BigPanel);
  row->addStretch();
  outer->addLayout(row);
  outer->addStretch();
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
  auto* idCaption = new QLabel(Caption("請輸入登入帳號"), pswPanel);
  fields->addWidget(idCaption);
  LoginIDEdit = new QLineEdit(pswPanel);
  LoginIDEdit->setObjectName("LoginIDEdit");
  LoginIDEdit->setMinimumWidth(kLoginEditWidth);
  fields->addWidget(LoginIDEdit);
  auto* passwordCaption = new QLabel(Caption("通行密碼"), pswPanel);
  fields->addWidget(passwordCaption);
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
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    label->installEventFilter(this);
    fields->addWidget(label);
  }
  panelLayout->addWidget(pswPanel);

  connect(LoginIDEdit, &QLineEdit::editingFinished, this, &TLoginFrm::LoginIDEditExit);
  PrepareForm(this, false);
  // The user's colour scheme, which the preparation above leaves alone.
  PaintLoginPart(this, QPalette::Window, Global.MainBackColor);
  PaintLoginPart(logoPanel, QPalette::Window, Global.SysPanelColor);
  for (QLabel* caption : {idCaption, passwordCaption})
    PaintLoginPart(caption, QPalette::WindowText, Global.MainBelongToColor);
  for (QLineEdit* box : {LoginIDEdit, PasswordEdit}) PaintLoginPart(box, QPalette::Base, Global.SysEditColor);

  // Must come before the command-line login below, which already consults check_.
  check_.OpenUserTable();
  if (commandLine_) {
    LoginIDEdit->setText(Q(Global.CommandLine.ID));
    PasswordEdit->setText(Q(Global.CommandLine.Password));
    // The password now stands in the box, from which CheckLogin reads it, so the program-wide copy
    // can be wiped first.
    WipeText(Global.CommandLine.Password);
    // accept() cannot end an exec() that has not begun, so the outcome is kept here for whoever
    // created the dialog.
    LoginDone = CheckLogin();
  }
  if (Global.RemoteDesktopMode)
    setWindowTitle(windowTitle() + Caption("　　Windows 登入帳號：") + Q(Global.WindowsUserName));
}

void TLoginFrm::showEvent(QShowEvent* event) {
  // The screen is looked up at each show, so the form covers the one it is about to appear on.
  if (QScreen* shown = screen()) setGeometry(shown->geometry());
  QPixmap logo = QPixmap::fromImage(ReadPictureFile(
      QString::fromStdString(ToFsPath(Global.UserImagePath + Global.LogoName + ".BMP").string())));
  // Only taller logos are scaled, keeping their proportions: 300 by 240 becomes 150 by 120.
  // Smaller ones are shown as they are.
  if (logo.height() > kLogoHeight) logo = logo.scaledToHeight(kLogoHeight, Qt::SmoothTransformation);
  LogoImage->setPixmap(logo);
  // Without a readable picture the pixmap is null, and the label is hidden.
  LogoImage->setVisible(!logo.isNull());
  QDialog::showEvent(event);
}

// Returns true only for an accepted login. In the other cases the form is set up for the next try
// or, when cancelled, closed.
bool TLoginFrm::CheckLogin() {
  std::string password = B5(PasswordEdit->text());
  ScopedWipe wipe(password);
  const LoginResult result = check_.Check(B5(LoginIDEdit->text()), password);
  switch (result) {
    case LoginResult::Accepted:
      PasswordEdit->clear();
      accept();
      return true;
    // The password stays in its box here, so only the id has to be corrected.
    case LoginResult::RetryId: LoginIDEdit->setFocus(); break;
    case LoginResult::RetryPassword:
      PasswordEdit->clear();
      PasswordEdit->setFocus();
      break;
    case LoginResult::PasswordChanged:
      // The dialog stays open for a login with the new password, so any result left so far is
      // reset to 0, the value of a rejected dialog.
      setResult(0);
      PasswordEdit->clear();
      // The age notice may differ after the change, so the labels are worked out again for the
      // same id.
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
  // With the rules off all three texts stay empty, which clears and hides both labels.
  if (AeoPasswordRulesOn()) PasswordAgeNotice(B5(LoginIDEdit->text()), lead, rest, whole);
  DaysLabel1->setText(Q(lead));
  DaysLabel2->setText(Q(rest));
  // Empty day labels take no room below the password.
  DaysLabel1->setVisible(!lead.empty());
  DaysLabel2->setVisible(!rest.empty());
}

void TLoginFrm::DaysLabelClick() {
  // The change dialog treats an empty account as the logged-in user, and nobody has logged in yet,
  // so an id is required first.
  if (LoginIDEdit->text().isEmpty()) {
    ShowMessageBox("登入帳號要先輸入 !"_b5, mtWarning, mbOK);
    return;
  }
  ShowChangePasswordDialog(B5(LoginIDEdit->text()));
  // Whatever was typed before may no longer be the password, so it is emptied whether or not the
  // change went through.
  PasswordEdit->clear();
  LoginIDEditExit();
  LoginIDEdit->setFocus();
}

bool TLoginFrm::eventFilter(QObject* object, QEvent* event) {
  if ((object == DaysLabel1 || object == DaysLabel2) && event->type() == QEvent::MouseButtonRelease) {
    DaysLabelClick();
    // Returning true ends the handling of the click here; other events and objects go on to the
    // base class.
    return true;
  }
  return QDialog::eventFilter(object, event);
}

// Enter in the id box goes on to the password and Enter in the password box
// logs in; Esc gives up as in every dialog.
void TLoginFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1213);
    return;
  }
  // Key_Return is the main key and Key_Enter the one on the keypad. Both stop here wherever the
  // focus is, so QDialog never looks for a default button to press.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (focusWidget() == LoginIDEdit)
      PasswordEdit->setFocus();
    else if (focusWidget() == PasswordEdit)
      CheckLogin();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
