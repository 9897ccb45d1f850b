// The edits of the declaration-style screens: one field of the current row,
// written as it is typed.
#include <QKeyEvent>

#include <algorithm>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TBodyFieldEdit::TBodyFieldEdit(const std::string& field, int width, QWidget* parent)
    : QLineEdit(parent), DataField(field) {
  setObjectName(QString::fromStdString(field + "_" + std::to_string(width)));
  setMinimumWidth(width * 8 + 8);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { WriteText(text); });
}

void TBodyFieldEdit::Bind(DataSet* body) {
  body_ = body;
  ShowRecord();
}

void TBodyFieldEdit::ShowRecord() {
  const bool onRow = body_ != nullptr && body_->Active() && (!body_->IsEmpty() || body_->InsertRow() >= 0);
  Field* field = onRow ? body_->FindField(DataField) : nullptr;
  // A right-aligned number shows without its leading blanks.
  setText(field != nullptr ? QtFromBig5(Trim(field->AsString())) : QString());
  setModified(false);
}

void TBodyFieldEdit::WriteText(const QString& text) {
  if (body_ == nullptr || !body_->Active() || isReadOnly()) return;
  Field* field = body_->FindField(DataField);
  if (field == nullptr) return;
  std::string typed = Big5FromQt(text);
  if (field->Size() > 0 && typed.size() > static_cast<std::size_t>(field->Size())) {
    // Cut to the field: a character is never split.
    typed = std::string(Big5SafeHead(typed, static_cast<std::size_t>(field->Size())));
    const int caret = cursorPosition();
    setText(QtFromBig5(typed));
    setCursorPosition(std::min(caret, static_cast<int>(text.size())));
  }
  try {
    // An empty body starts its first row; a row being inserted (also the
    // first one) is written as it is.
    if (body_->State() == DataSetState::Browse) {
      if (body_->IsEmpty())
        body_->Append();
      else
        body_->Edit();
    }
    field->SetAsString(typed);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.SpecialEdit", error);
    return;
  }
  if (OnTextWritten) OnTextWritten();
}

void TBodyFieldEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Z && modifiers == Qt::ControlModifier) {
    // Twice gives the typed text back.
    const QString typed = text();
    setText(entryText_);
    entryText_ = typed;
    selectAll();
    WriteText(text());
    return;
  }
  if (event->key() == Qt::Key_A && modifiers == Qt::ControlModifier && OnLookupKey) {
    OnLookupKey();
    return;
  }
  if ((event->key() == Qt::Key_C || event->key() == Qt::Key_X || event->key() == Qt::Key_V) &&
      modifiers == Qt::ControlModifier && OnClipboardKey && OnClipboardKey(event->key()))
    return;
  if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier && OnInsertKey) {
    OnInsertKey();
    return;
  }
  // Overwriting: the character after the caret is the one a typed one replaces.
  if (InsertMode && !InsertMode() && !event->text().isEmpty() && event->text()[0] >= ' ' &&
      !hasSelectedText() && cursorPosition() < text().size())
    setSelection(cursorPosition(), 1);
  if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
    if (OnItemStep) OnItemStep(event->key() == Qt::Key_Up ? -1 : 1);
    return;
  }
  const QString typed = event->text();
  if (Global.Settings.On("UpperCaseOn") && typed.size() == 1 && typed[0] >= 'a' && typed[0] <= 'z') {
    QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper());
    QLineEdit::keyPressEvent(&upper);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TBodyFieldEdit::focusInEvent(QFocusEvent* event) {
  entryText_ = text();
  QLineEdit::focusInEvent(event);
  if (OnEnter) OnEnter();
}

void TBodyFieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (OnLeave) OnLeave();
  setModified(false);
}

}  // namespace vyr
