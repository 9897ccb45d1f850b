/*
 * Passes the text of a line editor through the reader function before the model gets it; other
 * editors keep the base class behaviour.
 */
#include "common/forms/ui/ReadCellDelegate.h"

#include <QLineEdit>

namespace vyr {

ReadCellDelegate::ReadCellDelegate(std::function<bool(QString& text)> read, QObject* parent)
    : QStyledItemDelegate(parent), read_(std::move(read)) {}

void ReadCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line == nullptr) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  if (reading_) return;
  QString text = line->text();
  reading_ = true;
  const bool taken = read_(text);
  reading_ = false;
  // The model gets the text as the reader left it, not as typed.
  if (taken) model->setData(index, text, Qt::EditRole);
}

}  // namespace vyr
