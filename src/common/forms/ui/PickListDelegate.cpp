/*
 * Edits a cell in an editable combo box: Qt calls createEditor, fills the box through
 * setEditorData and stores its text through setModelData, and the last two may cast without a
 * check because createEditor makes nothing but a QComboBox.
 */
#include "common/forms/ui/PickListDelegate.h"

#include <QComboBox>

namespace vyr {

PickListDelegate::PickListDelegate(std::function<QStringList()> items, QString boxName, QObject* parent)
    : QStyledItemDelegate(parent), items_(std::move(items)), boxName_(std::move(boxName)) {}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
  auto* box = new QComboBox(parent);
  box->setObjectName(boxName_);
  box->setEditable(true);
  box->addItems(items_());
  return box;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // In an editable box this also shows a text missing from the list.
  static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

}  // namespace vyr
