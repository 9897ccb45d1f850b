/*
 * Runs the password dialog around a PasswordChange object, which makes the decisions while the
 * form moves texts, focus and enabled states. The first show prepares it for UserID, so that must
 * be set beforehand. Leaving a box checks its text at once, and OK hands all three texts to Apply,
 * whose outcome tells which boxes to empty or whether to close. Texts are converted to Big5 first,
 * and those local copies are wiped when each handler ends.
 */
#include "shell/users/ui/ChangePSWFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;

namespace {

QLineEdit* PasswordBox(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setEchoMode(QLineEdit::Password);
  // The box counts characters, while the password rule counts Big5 bytes: 11 Chinese characters
  // fit here but make 22 bytes, so the limit of 20 must still be checked on the converted text.
  edit->setMaxLength(static_cast<int>(kMaxPasswordLength));
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

}  // namespace

TChangePSWFrm::TChangePSWFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ChangePSWFrm");
  setWindowTitle(Caption("更改個人密碼"));
  auto* layout = new QVBoxLayout(this);
  LoginIDLabel = new QLabel(this);
  LoginIDLabel->setObjectName("LoginIDLabel");
  LoginUserLabel = new QLabel(this);
  LoginUserLabel->setObjectName("LoginUserLabel");
  layout->addWidget(LoginIDLabel);
  layout->addWidget(LoginUserLabel);
  auto* form = new QFormLayout;
  OldPSWEdit = PasswordBox(this, "OldPSWEdit");
  PasswordEdit = PasswordBox(this, "PasswordEdit");
  ConfirmEdit = PasswordBox(this, "ConfirmEdit");
  form->addRow(Caption("舊密碼"), OldPSWEdit);
  form->addRow(Caption("新密碼"), PasswordEdit);
  form->addRow(Caption("確認新密碼"), ConfirmEdit);
  layout->addLayout(form);
  DaysLabel1 = new QLabel(this);
  DaysLabel1->setObjectName("DaysLabel1");
  DaysLabel2 = new QLabel(this);
  DaysLabel2->setObjectName("DaysLabel2");
  layout->addWidget(DaysLabel1);
  layout->addWidget(DaysLabel2);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(Caption("確  定 (&O)"), this);
  OKBtn->setObjectName("OKBtn");
  // In a QDialog, Enter clicks an auto-default button. With that off for both buttons, Enter in
  // the first two boxes only moves on to the next one.
  OKBtn->setAutoDefault(false);
  CancelBtn = new QPushButton(Caption("取  消 (&X)"), this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setAutoDefault(false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  // editingFinished comes on Enter as well as when the box loses focus, so the check runs
  // whichever way the user leaves it.
  connect(OldPSWEdit, &QLineEdit::editingFinished, this, &TChangePSWFrm::OldPSWEditExit);
  connect(PasswordEdit, &QLineEdit::editingFinished, this, &TChangePSWFrm::PasswordEditExit);
  connect(ConfirmEdit, &QLineEdit::editingFinished, this, &TChangePSWFrm::ConfirmEditExit);
  connect(OldPSWEdit, &QLineEdit::returnPressed, this, [this] { PasswordEdit->setFocus(); });
  connect(PasswordEdit, &QLineEdit::returnPressed, this, [this] { ConfirmEdit->setFocus(); });
  connect(ConfirmEdit, &QLineEdit::returnPressed, this, &TChangePSWFrm::OkBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TChangePSWFrm::OkBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TChangePSWFrm::CancelBtnClick);
  PrepareForm(this);
}

void TChangePSWFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes again whenever the dialog is hidden and reshown. FormShow appends to the
  // window title, so a second run would add the suffix twice.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TChangePSWFrm::FormShow() {
  change_.Prepare(UserID);
  // Takes back the account that Prepare settled on, as UserID may have been empty.
  UserID = change_.UserID();
  setWindowTitle(windowTitle() + Q(change_.CaptionSuffix()));
  LoginIDLabel->setText(Q(change_.LoginIDText()));
  LoginUserLabel->setText(Q(change_.LoginUserText()));
  DaysLabel1->setText(Q(change_.DaysText1()));
  DaysLabel2->setText(Q(change_.DaysText2()));
  // The casts give the list one element type. CancelBtn is left out so that the dialog can be
  // closed even when no change is possible.
  for (QWidget* widget : {static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(OldPSWEdit),
                          static_cast<QWidget*>(PasswordEdit), static_cast<QWidget*>(ConfirmEdit)})
    widget->setEnabled(change_.Enabled());
}

// Used after a refused entry: the user starts again in the same box with nothing left of the old
// text.
void TChangePSWFrm::EmptyAndFocus(QLineEdit* edit) {
  edit->clear();
  edit->setFocus();
}

void TChangePSWFrm::OldPSWEditExit() {
  std::string typed = B5(OldPSWEdit->text());
  ScopedWipe wipe(typed);
  if (!change_.CheckOldPassword(typed)) EmptyAndFocus(OldPSWEdit);
}

void TChangePSWFrm::PasswordEditExit() {
  std::string typed = B5(PasswordEdit->text());
  ScopedWipe wipe(typed);
  if (!change_.CheckNewPassword(typed)) EmptyAndFocus(PasswordEdit);
}

void TChangePSWFrm::ConfirmEditExit() {
  std::string typed = B5(PasswordEdit->text());
  std::string confirmation = B5(ConfirmEdit->text());
  ScopedWipe wipeTyped(typed), wipeConfirmation(confirmation);
  // On a mismatch only the confirmation is emptied; the new password stays for another try.
  if (!change_.CheckConfirmation(typed, confirmation)) EmptyAndFocus(ConfirmEdit);
}

// Reached from the OK button and from Enter in the confirmation box. All three boxes are read
// afresh, so the result does not depend on the earlier exit checks.
void TChangePSWFrm::OkBtnClick() {
  std::string oldPassword = B5(OldPSWEdit->text());
  std::string newPassword = B5(PasswordEdit->text());
  std::string confirmation = B5(ConfirmEdit->text());
  ScopedWipe wipeOld(oldPassword), wipeNew(newPassword), wipeConfirmation(confirmation);
  switch (change_.Apply(oldPassword, newPassword, confirmation)) {
    case PasswordChange::Outcome::RetypeNew:
      // The confirmation belongs to the refused password, so both are emptied and typing resumes
      // at the new one.
      ConfirmEdit->clear();
      EmptyAndFocus(PasswordEdit);
      break;
    case PasswordChange::Outcome::RetypeOld: EmptyAndFocus(OldPSWEdit); break;
    case PasswordChange::Outcome::StayOpen: break;
    case PasswordChange::Outcome::Close:
      // Losing focus runs a box's exit check. Moving the focus before the boxes are emptied lets
      // that check see the text as typed, not an empty box.
      OKBtn->setFocus();
      for (QLineEdit* edit : {OldPSWEdit, PasswordEdit, ConfirmEdit}) edit->clear();
      accept();
      break;
  }
}

void TChangePSWFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1212);
    return;
  }
  // Other keys go to the base class, which among other things closes the dialog on Esc.
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
