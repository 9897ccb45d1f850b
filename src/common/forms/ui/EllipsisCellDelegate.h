// A grid cell that edits in a line with an ellipsis button: the button ends
// the edit and runs the column's action for the row (a picker that fills
// the cell, as a grid column with an edit button does).
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace vyr {

class EllipsisCellDelegate : public QStyledItemDelegate {
 public:
  EllipsisCellDelegate(std::function<void(int row)> click, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  std::function<void(int row)> click_;
};

}  // namespace vyr
