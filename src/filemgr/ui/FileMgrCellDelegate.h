// The file manager's grid delegate: the registry's cell colours (a missing
// file in red, a file on the customer's FTP host or a locked row in grey, a
// sent row on the done colour) over the data grid's own drawing.
#pragma once

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridDelegate.h"
#include "common/registry/RowTools.h"
#include "platform/db/DataSet.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

// The grid's own delegate with the registry's cell colours on top.
class FileMgrCellDelegate : public TMKGridDelegate {
 public:
  FileMgrCellDelegate(TMKGrid* grid, DataSet& rows) : TMKGridDelegate(grid), grid_(grid), rows_(rows) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    TMKGridDelegate::initStyleOption(option, index);
    const auto& columns = grid_->Columns();
    if (!rows_.Active() || index.column() >= static_cast<int>(columns.size())) return;
    const TMKGridModel* model = grid_->GridModel();
    const bool selected = model->RowSelected && model->RowSelected(index.row());
    const FileMgrCellLook look = FileMgrCellLookAt(
        rows_, index.row(), columns[static_cast<std::size_t>(index.column())].FieldName, selected);
    using Ink = FileMgrCellLook::Ink;
    if (look.Text != Ink::Normal) {
      const QColor ink = look.Text == Ink::Red    ? QColor(Qt::red)
                         : look.Text == Ink::Grey ? QColor(Qt::gray)
                                                  : QColor(Qt::black);
      option->palette.setColor(QPalette::Text, ink);
      option->palette.setColor(QPalette::HighlightedText, ink);
    }
    if (look.Done) option->backgroundBrush = QtColor(Global.SysGridDoneColor);
  }

 private:
  TMKGrid* grid_;
  DataSet& rows_;
};

}  // namespace vyr
