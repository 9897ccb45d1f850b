/*
 * Ties line edits to the fields of a cursor's current row. Show carries the row's values into the
 * boxes, and Edited carries typed text back, putting the row into edit state first; the
 * DisplayText and Store functions let a form convert on either way. The free functions below open
 * and post cursors with the error shown, and turn typed letters into capitals.
 */
#include "refdata/ui/FieldBoxes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/DataSetHelpers.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/render/QtText.h"

namespace vyr {

FieldBoxes::FieldBoxes(QWidget* owner) : QObject(owner) {}

QLineEdit* FieldBoxes::Add(QWidget* parent, const char* objectName, const std::string& field) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(objectName);
  boxes_.emplace(field, box);
  // textEdited comes only from typing, not from setText(), so filling a box does not write to the
  // row.
  connect(box, &QLineEdit::textEdited, this,
          [this, field](const QString& text) { Edited(field, Big5FromQt(text)); });
  return box;
}

QLineEdit* FieldBoxes::Box(const std::string& field) const {
  const auto found = boxes_.find(field);
  return found == boxes_.end() ? nullptr : found->second;
}

void FieldBoxes::SetReadOnly(bool readOnly) {
  for (auto& [field, box] : boxes_) box->setReadOnly(readOnly);
}

void FieldBoxes::Show() {
  filling_ = true;
  for (auto& [field, box] : boxes_) {
    std::string text;
    // A first row still being inserted counts as a row, even if the cursor calls itself empty.
    if (rows_ && rows_->Active() && (!rows_->IsEmpty() || rows_->State() == DataSetState::Insert)) {
      if (DisplayText) {
        text = DisplayText(field);
      } else if (Field* column = rows_->FindField(field)) {
        text = column->AsString();
      }
    }
    // setText() moves the caret to the end, so the box being typed in is left alone while its text
    // agrees.
    if (!box->hasFocus() || box->text() != QtFromBig5(text)) box->setText(QtFromBig5(text));
  }
  filling_ = false;
}

void FieldBoxes::Edited(const std::string& field, const std::string& typed) {
  if (filling_ || !rows_ || !rows_->Active() || !rows_->CanModify() || !rows_->FindField(field)) return;
  try {
    if (rows_->State() == DataSetState::Browse) {
      // Typing into an empty table starts its first row.
      if (rows_->IsEmpty())
        rows_->Append();
      else
        rows_->Edit();
    }
    if (!Store || !Store(field, typed)) rows_->FieldByName(field).SetAsString(typed);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

bool OpenOrReport(DataSet& rows) {
  try {
    rows.Open();
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

bool PostOrReport(DataSet& rows, const std::string& duplicateMessage) {
  if (!rows.Active() || rows.State() == DataSetState::Browse) return true;
  try {
    rows.Post();
    return true;
  } catch (const DbError& error) {
    ReportPostError(rows, error, duplicateMessage);
    return false;
  }
}

bool UpperCaseTypedLetter(QObject* target, QEvent* event) {
  if (!Global.UpperCaseOn || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  // This also ends the resend below: "q" goes out again as "Q", which fails the range test and is
  // handled normally.
  if (text.size() != 1 || text[0] < 'a' || text[0] > 'z') return false;
  // Ctrl, Alt and Meta combinations are commands, not typed letters.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QKeyEvent capital(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ShiftModifier, text.toUpper(),
                    key->isAutoRepeat(), static_cast<quint16>(key->count()));
  QCoreApplication::sendEvent(target, &capital);
  return true;
}

}  // namespace vyr
