// A grid cell that edits in a box offering the column's pick list; other text
// may be typed as well. The list is asked for each time an edit starts, so a
// column whose choices change (the fields of another table) offers the new ones.
#pragma once

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace vyr {

class PickListDelegate : public QStyledItemDelegate {
 public:
  PickListDelegate(std::function<QStringList()> items, QString boxName, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  std::function<QStringList()> items_;
  QString boxName_;
};

}  // namespace vyr
