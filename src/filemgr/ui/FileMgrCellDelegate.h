// The file manager's grid delegate: the registry's cell colours (a missing
// file in red, a file on the customer's FTP host or a locked row in grey, a
// sent row on the done colour) over the data grid's own drawing.
#pragma once

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridDelegate.h"
#include "common/registry/GridLayouts.h"
#include "common/registry/RowTools.h"
#include "platform/db/DataSet.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

// The grid's own delegate with the registry's cell colours on top.
class FileMgrCellDelegate : public TMKGridDelegate {
 public:
  FileMgrCellDelegate(TMKGrid* grid, DataSet& rows) : TMKGridDelegate(grid), grid_(grid), rows_(rows) {}
  // The done colour marks rows exported to a database instead of rows sent.
  bool CountsExports = false;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    TMKGridDelegate::initStyleOption(option, index);
    const auto& columns = grid_->Columns();
    if (!rows_.Active() || index.column() >= static_cast<int>(columns.size())) return;
    const TMKGridModel* model = grid_->GridModel();
    const bool selected = model->RowSelected && model->RowSelected(index.row());
    const FileMgrCellLook look =
        FileMgrCellLookAt(rows_, index.row(), columns[static_cast<std::size_t>(index.column())].FieldName,
                          selected, CountsExports);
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

// The grid columns of a registry layout that the listing can show: its
// columns and the display fields; all read-only with readOnly.
inline std::vector<TMKGridColumn> ShownFileMgrColumns(const FileMgrGridColumns& layout, DataSet& rows,
                                                      bool readOnly) {
  std::vector<TMKGridColumn> shown;
  for (const FileMgrGridColumn& c : layout) {
    const bool display = c.FieldName == "StatusStr" || c.FieldName == "FileSizeStr" ||
                         c.FieldName == "ItemNoStr" || c.FieldName == "PAKGNoStr";
    if (!display && !rows.FindField(c.FieldName)) continue;
    TMKGridColumn column;
    column.FieldName = c.FieldName;
    column.Title = c.Title;
    column.Width = c.Width;
    column.Visible = c.Visible;
    column.ReadOnly = readOnly || display;
    column.EditButton = c.EllipsisButton || c.FieldName == "ToDoList";
    column.Alignment = c.Alignment == 'R'   ? Qt::AlignRight
                       : c.Alignment == 'C' ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
    shown.push_back(column);
  }
  return shown;
}

// The widths the user dragged the shown columns to, into the layout; a
// hidden column keeps its own.
inline void TakeShownColumnWidths(const TMKGrid& grid, FileMgrGridColumns& layout) {
  const auto& shown = grid.Columns();
  for (std::size_t d = 0; d < shown.size(); ++d) {
    const int column = static_cast<int>(d);
    if (grid.isColumnHidden(column) || grid.columnWidth(column) <= 0) continue;
    for (FileMgrGridColumn& kept : layout)
      if (kept.FieldName == shown[d].FieldName) kept.Width = grid.columnWidth(column);
  }
}

// Hides the layout column of the grid's selected column, keeping the widths
// the user dragged; false when no column is selected.
inline bool HideSelectedFileMgrColumn(const TMKGrid& grid, FileMgrGridColumns& layout) {
  const int column = grid.SelectedIndex();
  const auto& shown = grid.Columns();
  if (column < 0 || column >= static_cast<int>(shown.size())) return false;
  TakeShownColumnWidths(grid, layout);
  const std::string field = shown[static_cast<std::size_t>(column)].FieldName;
  for (std::size_t i = 0; i < layout.size(); ++i)
    if (layout[i].FieldName == field) {
      HideGridColumn(static_cast<int>(i), layout);
      break;
    }
  return true;
}

}  // namespace vyr
