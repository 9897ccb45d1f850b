/*
 * Passes a login request through a modal dialog and back. The installed hook builds a form over
 * the active modal window, fills it from the answer, runs it, and copies the controls back on
 * acceptance. Text is turned from Big5 to Qt on the way in and back on the way out.
 */
#include "filemgr/dbexport/ui/DBaseLoginFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"

namespace vyr {

TDBaseLoginFrm::TDBaseLoginFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TDBaseLoginFrm");
  setWindowTitle(Caption("登入至資料庫"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBaseNameLabel = new QLabel(this);
  DBaseNameLabel->setObjectName("DBaseNameLabel");
  DBaseNameLabel->setAlignment(Qt::AlignCenter);
  UserNameEdit = new QLineEdit(this);
  UserNameEdit->setObjectName("UserNameEdit");
  PasswordEdit = new QLineEdit(this);
  PasswordEdit->setObjectName("PasswordEdit");
  PasswordEdit->setEchoMode(QLineEdit::Password);
  form->addRow(Caption("資料庫"), DBaseNameLabel);
  form->addRow(Caption("使用者帳號"), UserNameEdit);
  form->addRow(Caption("使用者密碼"), PasswordEdit);
  layout->addLayout(form);
  SaveIDPSWCBox = new QCheckBox(Caption("登入成功後儲存帳號密碼"), this);
  SaveIDPSWCBox->setObjectName("SaveIDPSWCBox");
  // Show does not touch this box, so each new form starts with remembering on.
  SaveIDPSWCBox->setChecked(true);
  layout->addWidget(SaveIDPSWCBox);
  auto* buttons = new QHBoxLayout;
  auto* ok = CaptionButton(this, "OkBtn", "確 定 (&O)");
  auto* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// A password held in the request is not shown. The focus goes to the first field still to be
// typed: the account when none is given, else the password.
void TDBaseLoginFrm::Show(const DbExportLoginAnswer& request) {
  setWindowTitle(Caption("登入至資料庫") + QtFromBig5(request.CaptionSuffix));
  DBaseNameLabel->setText(QtFromBig5(request.Database));
  UserNameEdit->setText(QtFromBig5(request.User));
  PasswordEdit->clear();
  (request.User.empty() ? UserNameEdit : PasswordEdit)->setFocus();
}

void TDBaseLoginFrm::Read(DbExportLoginAnswer& answer) const {
  answer.User = Big5FromQt(UserNameEdit->text());
  answer.Password = Big5FromQt(PasswordEdit->text());
  answer.Remember = SaveIDPSWCBox->isChecked();
}

void InstallDBaseLoginDialog() {
  // The one answer is both request and result; when the dialog is not accepted it stays as it was
  // and false is returned.
  InstallHook(&DbExportLoginHooks::AskLogin, [](DbExportLoginAnswer& answer) {
    TDBaseLoginFrm form(QApplication::activeModalWidget());
    form.Show(answer);
    if (form.exec() != QDialog::Accepted) return false;
    form.Read(answer);
    return true;
  });
}

}  // namespace vyr
