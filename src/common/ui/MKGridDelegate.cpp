#include "common/ui/MKGridDelegate.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "common/ui/MKGrid.h"
#include "common/ui/MKGridEditor.h"

namespace vyr {

TMKGridDelegate::TMKGridDelegate(TMKGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* TMKGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
  auto* editor = new TMKGridEditor(parent);
  editor->setObjectName(QStringLiteral("InplaceEditor"));
  grid_->EditorCreated(editor);
  return editor;
}

void TMKGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* edit = static_cast<TMKGridEditor*>(editor);
  // The model is written on every change, and hands the same text back:
  // setting it again would move the caret.
  const QString text = index.data(Qt::EditRole).toString();
  if (edit->text() == text) return;
  edit->setText(text);
  edit->selectAll();
}

void TMKGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  grid_->EditorEdited(static_cast<TMKGridEditor*>(editor));
}

bool TMKGridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<TMKGridEditor*>(object);
  if (editor && event->type() == QEvent::InputMethod) {
    // A character committed by the input method keeps to the same rules as
    // a typed one; composing is left to the editor.
    auto* input = static_cast<QInputMethodEvent*>(event);
    if (!input->commitString().isEmpty() && input->preeditString().isEmpty() &&
        input->replacementLength() == 0) {
      grid_->TypeText(input->commitString(), editor);
      return true;
    }
  }
  if (editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
      // The grid's own keys are never taken by shortcuts of the form.
      if (grid_->IsGridKey(*key, editor)) {
        event->accept();
        return true;
      }
    } else if (grid_->EditorKeyPress(*key, editor)) {
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vyr
