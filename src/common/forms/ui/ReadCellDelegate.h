// A grid cell whose typed text is read when its edit ends, as a table field
// reads the text typed into it: the text may come back in the field's own
// form, or be refused (after the reader's message), which keeps the cell's
// former text.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace vyr {

class ReadCellDelegate : public QStyledItemDelegate {
 public:
  // read gets the typed text and leaves the text the cell shows; false
  // refuses it.
  ReadCellDelegate(std::function<bool(QString& text)> read, QObject* parent);

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  std::function<bool(QString& text)> read_;
  // Set while the reader runs: its message takes the focus from the editor,
  // which would hand the same text in again.
  mutable bool reading_ = false;
};

}  // namespace vyr
