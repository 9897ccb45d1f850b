/*
 * Builds a cell editor from a line edit and a button, and carries text between the model and the
 * line, which is found by its object name. A click on the button commits the text, closes the
 * editor and then calls the stored action with the row.
 */
#include "common/forms/ui/EllipsisCellDelegate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace vyr {

EllipsisCellDelegate::EllipsisCellDelegate(std::function<void(int row)> click, QObject* parent)
    : QStyledItemDelegate(parent), click_(std::move(click)) {}

QWidget* EllipsisCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
  auto* editor = new QWidget(parent);
  auto* layout = new QHBoxLayout(editor);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* edit = new QLineEdit(editor);
  edit->setObjectName("CodeEdit");
  auto* ellipsis = new QToolButton(editor);
  ellipsis->setObjectName("EllipsisBtn");
  ellipsis->setText("...");
  layout->addWidget(edit);
  layout->addWidget(ellipsis);
  // Focus given to the container goes on to the line, so typing starts there.
  editor->setFocusProxy(edit);
  const int row = index.row();
  auto* self = const_cast<EllipsisCellDelegate*>(this);
  connect(ellipsis, &QToolButton::clicked, editor, [self, editor, row] {
    emit self->commitData(editor);
    emit self->closeEditor(editor);
    // Queued so that the action starts after this click handler has returned; with self as context
    // it is dropped if the delegate goes first.
    QTimer::singleShot(0, self, [self, row] { self->click_(row); });
  });
  return editor;
}

void EllipsisCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  editor->findChild<QLineEdit*>("CodeEdit")->setText(index.data(Qt::EditRole).toString());
}

void EllipsisCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
  model->setData(index, editor->findChild<QLineEdit*>("CodeEdit")->text(), Qt::EditRole);
}

}  // namespace vyr
