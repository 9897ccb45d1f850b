// The table model of the editors' data grid: one row per record of a cursor,
// one column per grid column, texts converted from Big5 at this edge. The
// record being inserted shows as a row of its own where it will be stored.
#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;
class Field;

// A grid column: the field it shows, its title (Big5; "^" marks the tab
// stops of its cells) and its look.
struct TMKGridColumn {
  std::string FieldName;
  std::string Title;
  int Width = 0;  // pixels; 0: the title's and the field's width
  bool Visible = true;
  bool ReadOnly = false;
  Qt::Alignment Alignment = Qt::AlignLeft;
  // The title's alignment (none: centred) and text colour (invalid: the
  // header's own; a fixed column's title is always white on darker).
  Qt::Alignment TitleAlignment = {};
  QColor TitleColor{};
  // Texts (Big5) the cell's editor offers in a drop-down list; empty: a
  // plain line editor.
  std::vector<std::string> PickList{};
  // The cell's editor shows an ellipsis button (TMKGrid::OnEditButtonClick).
  bool EditButton = false;
};

class TMKGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TMKGridModel(QObject* parent = nullptr);

  void SetDataSet(DataSet* dataSet);
  DataSet* GetDataSet() const { return dataSet_; }
  // No columns given: one per field of the cursor, titled with its name.
  void SetColumns(std::vector<TMKGridColumn> columns);
  const std::vector<TMKGridColumn>& Columns() const { return columns_; }

  // The field of a column of the current record; nullptr when the column
  // names no field of the cursor.
  Field* ColumnField(int column) const;
  // The model row of the current record (or of the record being inserted);
  // -1 without records.
  int CurrentRow() const;
  // Reads the records again after the cursor changed: a reset when the
  // number of rows changed, else a repaint of every cell.
  void Refresh();
  void Reload();
  // Leading columns kept fixed: their titles are drawn darker.
  void SetFixedCount(int count);
  // The current record's cell changed through the grid.
  void CurrentCellChanged(int column);
  // True when the cursor gained or lost rows since the model last read it.
  bool OutOfStep() const { return rows_ != LiveRowCount(); }
  // Rows chosen in multi-select mode, drawn in the highlight colours.
  std::function<bool(int row)> RowSelected;
  // The owner's say over single cells (row in the cursor's order): a text
  // shown in place of the field's own, also for a column naming no field
  // (true when given); rows that take no typing; a typed text stored the
  // owner's way (true when it was).
  std::function<bool(int row, const std::string& fieldName, std::string& text)> ShownText;
  std::function<bool(int row)> RowReadOnly;
  std::function<bool(Field& field, const std::string& text)> StoreText;
  // The owner's background of a cell (row in the cursor's order, grid
  // column; the record being inserted is not asked): its text is drawn
  // black and a selected cell shows this colour, not the highlight.
  std::function<bool(int row, int column, QColor& colour)> CellBackground;
  // The owner's text colour of a whole row (row in the cursor's order; the
  // record being inserted is not asked); true when it gives one.
  std::function<bool(int row, QColor& colour)> RowForeground;
  // True for a cell whose background the owner gave.
  static constexpr int OwnBackgroundRole = Qt::UserRole + 1;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Writes into the current record's field, putting the cursor into edit
  // state first; only the current record's row is editable.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  std::string CellText(int row, int column) const;
  // The owner's colour of a cell; false when it gives none.
  bool OwnBackground(int row, int column, QColor& colour) const;
  bool OwnForeground(int row, QColor& colour) const;
  int LiveRowCount() const;
  int FieldIndex(int column) const;

  DataSet* dataSet_ = nullptr;
  std::vector<TMKGridColumn> columns_;
  bool ownColumns_ = false;
  int rows_ = 0;
  int fixedCount_ = 0;
  std::vector<int> fieldIndexes_;
};

}  // namespace vyr
