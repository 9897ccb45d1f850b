/*
 * Runs modal Qt input dialogs for a line of text or a pick from a list, and puts the same two
 * fixed captions on the buttons of each and of any button box passed in.
 */
#include "common/forms/ui/InputBoxes.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPushButton>

namespace vyr {

namespace {

const QString kOkCaption = QStringLiteral("確定");
const QString kCancelCaption = QStringLiteral("取消");

}  // namespace

void UseProgramButtonCaptions(QInputDialog& box) {
  box.setOkButtonText(kOkCaption);
  box.setCancelButtonText(kCancelCaption);
}

void UseProgramButtonCaptions(QDialogButtonBox& buttons) {
  // A box built without one of these standard buttons returns null for it, so that caption is
  // skipped.
  if (QPushButton* ok = buttons.button(QDialogButtonBox::Ok)) ok->setText(kOkCaption);
  if (QPushButton* cancel = buttons.button(QDialogButtonBox::Cancel)) cancel->setText(kCancelCaption);
}

bool AskInputText(QWidget* parent, const QString& title, const QString& label, QString& text) {
  QInputDialog box(parent);
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(title);
  box.setLabelText(label);
  box.setTextValue(text);
  UseProgramButtonCaptions(box);
  if (box.exec() != QDialog::Accepted) return false;
  // Written only on acceptance: a cancelled box leaves the caller's text as it was.
  text = box.textValue();
  return true;
}

bool AskInputChoice(QWidget* parent, const QString& title, const QString& label, const QStringList& choices,
                    QString& chosen) {
  QInputDialog box(parent);
  box.setWindowTitle(title);
  box.setLabelText(label);
  box.setComboBoxItems(choices);
  // A closed list keeps the user from typing a value outside choices.
  box.setComboBoxEditable(false);
  UseProgramButtonCaptions(box);
  if (box.exec() != QDialog::Accepted) return false;
  // The incoming value of chosen is never read, so it preselects nothing.
  chosen = box.textValue();
  return true;
}

}  // namespace vyr
