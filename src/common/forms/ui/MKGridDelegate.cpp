#include "common/forms/ui/MKGridDelegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridCellPaint.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/MKGridModel.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TMKGridDelegate::TMKGridDelegate(TMKGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void TMKGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (index.data(TMKGridModel::OwnBackgroundRole).toBool()) option->state &= ~QStyle::State_Selected;
}

void TMKGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  if (!StylePaintsEveryCell && PaintPlainCell(painter, option, index)) return;
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}

bool TMKGridDelegate::PaintPlainCell(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const QAbstractItemModel* model = index.model();
  if (model != grid_->GridModel()) return false;
  QStyleOptionViewItem cell = option;
  cell.index = index;
  if (model->data(index, TMKGridModel::OwnBackgroundRole).toBool()) cell.state &= ~QStyle::State_Selected;
  if (cell.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing)) return false;
  // The roles the grid's model gives; it has no font, check box or icon.
  if (const QVariant alignment = model->data(index, Qt::TextAlignmentRole); alignment.isValid())
    cell.displayAlignment = alignment.value<Qt::Alignment>();
  if (const QVariant text = model->data(index, Qt::DisplayRole); text.isValid() && !text.isNull()) {
    cell.features |= QStyleOptionViewItem::HasDisplay;
    cell.text = displayText(text, cell.locale);
  }
  cell.backgroundBrush = qvariant_cast<QBrush>(model->data(index, Qt::BackgroundRole));
  const QVariant foreground = model->data(index, Qt::ForegroundRole);
  if (!foreground.isValid() || !foreground.canConvert<QBrush>()) return PaintPlainGridCell(painter, cell);
  const QColor textColour = qvariant_cast<QBrush>(foreground).color();
  return PaintPlainGridCell(painter, cell, &textColour);
}

QWidget* TMKGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
  const auto& columns = grid_->Columns();
  const bool picks = index.column() >= 0 && index.column() < static_cast<int>(columns.size()) &&
                     !columns[static_cast<std::size_t>(index.column())].PickList.empty();
  if (!picks) {
    auto* editor = new TMKGridEditor(parent);
    editor->setObjectName(QStringLiteral("InplaceEditor"));
    grid_->EditorCreated(editor);
    const bool button = index.column() >= 0 && index.column() < static_cast<int>(columns.size()) &&
                        columns[static_cast<std::size_t>(index.column())].EditButton;
    if (button) {
      QAction* ellipsis =
          editor->addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                            QLineEdit::TrailingPosition);
      ellipsis->setObjectName(QStringLiteral("EditButton"));
      const int column = index.column();
      TMKGrid* grid = grid_;
      connect(ellipsis, &QAction::triggered, grid, [grid, column] {
        QTimer::singleShot(0, grid, [grid, column] {
          if (grid->OnEditButtonClick) grid->OnEditButtonClick(column);
        });
      });
    }
    return editor;
  }
  // A column with a pick list edits in a combo box whose text is typed into
  // the grid's own line editor, so that every typing rule still holds.
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("InplacePickList"));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  auto* editor = new TMKGridEditor(combo);
  editor->setObjectName(QStringLiteral("InplaceEditor"));
  combo->setLineEdit(editor);
  combo->setCompleter(nullptr);
  for (const std::string& text : columns[static_cast<std::size_t>(index.column())].PickList)
    combo->addItem(QtFromBig5(text));
  editor->installEventFilter(const_cast<TMKGridDelegate*>(this));
  grid_->EditorCreated(editor);
  // A choice from the list is stored as if it had been typed.
  connect(combo, &QComboBox::activated, editor, [this, combo, editor](int chosen) {
    if (editor->isReadOnly()) return;
    editor->setText(combo->itemText(chosen));
    grid_->EditorEdited(editor);
  });
  return combo;
}

TMKGridEditor* TMKGridDelegate::LineEditorOf(QWidget* editor) {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return qobject_cast<TMKGridEditor*>(combo->lineEdit());
  return qobject_cast<TMKGridEditor*>(editor);
}

void TMKGridDelegate::setEditorData(QWidget* widget, const QModelIndex& index) const {
  TMKGridEditor* edit = LineEditorOf(widget);
  if (!edit || grid_->StoringEditorText()) return;
  // The model is written on every change, and hands the same text back:
  // setting it again would move the caret.
  const QString text = index.data(Qt::EditRole).toString();
  if (edit->text() == text) return;
  edit->setText(text);
  edit->selectAll();
}

void TMKGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  // The view commits the editor's text as it closes it: that is no typing,
  // so the grid's mark of a typed cell stays as it was.
  if (TMKGridEditor* edit = LineEditorOf(editor)) {
    const bool typed = grid_->EditorModified;
    grid_->EditorEdited(edit);
    grid_->EditorModified = typed;
  }
}

bool TMKGridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<TMKGridEditor*>(object);
  // The line editor of a pick list: the view knows its combo box as the
  // editor, so Tab, Enter and Escape are handled for that.
  auto* combo = editor ? qobject_cast<QComboBox*>(editor->parent()) : nullptr;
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
      if (grid_->IsGridKey(*key, editor) && !TMKGrid::OwnerShortcutFirst(*key)) {
        event->accept();
        return true;
      }
    } else if (grid_->PreviewKey(*key) || grid_->EditorKeyPress(*key, editor)) {
      return true;
    }
  }
  if (combo) {
    // Keys typed into the line editor reach the combo box's rules only
    // through the view's filter on the combo box itself.
    if (event->type() == QEvent::KeyPress) return QStyledItemDelegate::eventFilter(combo, event);
    return false;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vyr
