/*
 * Presents a cursor's records as table rows and answers the view's questions about text, colour
 * and editability. Reload takes a snapshot of columns, field indexes and row count, which the
 * other methods use until the next reset; cell texts are read from the cursor on demand. A record
 * being inserted has a model row of its own, so the methods that fetch texts and owner's colours
 * first turn a model row into a record number. Typed text comes back through setData, which writes
 * to the current record's field alone.
 */
#include "common/forms/ui/MKGridModel.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {}  // namespace

TMKGridModel::TMKGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMKGridModel::SetDataSet(DataSet* dataSet) {
  dataSet_ = dataSet;
  // Columns derived from the former cursor's fields are dropped so that Reload can derive them
  // from the new one; columns the owner gave stay.
  if (!ownColumns_) columns_.clear();
  Reload();
}

void TMKGridModel::SetColumns(std::vector<TMKGridColumn> columns) {
  columns_ = std::move(columns);
  // An empty list hands the columns back to the cursor, and Reload then makes one per field.
  ownColumns_ = !columns_.empty();
  Reload();
}

void TMKGridModel::Reload() {
  beginResetModel();
  // Columns are derived only from an open cursor; with a closed one they stay empty until a later
  // Reload finds it open.
  if (!ownColumns_ && columns_.empty() && dataSet_ && dataSet_->Active()) {
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
      const std::string& name = dataSet_->Fields(i).FieldName();
      columns_.push_back(TMKGridColumn{name, name});
    }
  }
  // fieldIndexes_ runs parallel to columns_ and is rebuilt with it; -1 marks a column that names
  // no field or a cursor that is not open.
  fieldIndexes_.clear();
  for (const TMKGridColumn& column : columns_) {
    Field* field = dataSet_ && dataSet_->Active() ? dataSet_->FindField(column.FieldName) : nullptr;
    fieldIndexes_.push_back(field ? field->Index() : -1);
  }
  rows_ = LiveRowCount();
  endResetModel();
}

void TMKGridModel::Refresh() {
  // dataChanged may not announce added or removed rows, so a different count needs the full reset.
  if (LiveRowCount() != rows_) {
    Reload();
    return;
  }
  if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
  // The row headers carry the current record's mark, which may have moved even though no row was
  // added.
  if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void TMKGridModel::SetFixedCount(int count) {
  fixedCount_ = count;
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TMKGridModel::LiveRowCount() const {
  if (!dataSet_ || !dataSet_->Active()) return 0;
  // The record being inserted comes on top of RecordCount: 5 records and an open insert give 6
  // rows.
  return dataSet_->RecordCount() + (dataSet_->InsertRow() >= 0 ? 1 : 0);
}

int TMKGridModel::FieldIndex(int column) const {
  return column >= 0 && column < static_cast<int>(fieldIndexes_.size()) ? fieldIndexes_[column] : -1;
}

Field* TMKGridModel::ColumnField(int column) const {
  const int index = FieldIndex(column);
  return index >= 0 && dataSet_ && dataSet_->Active() ? &dataSet_->Fields(index) : nullptr;
}

int TMKGridModel::CurrentRow() const {
  if (!dataSet_ || !dataSet_->Active()) return -1;
  const int inserting = dataSet_->InsertRow();
  // While a record is being inserted its own row is the current one, whatever RecNo says.
  if (inserting >= 0) return inserting;
  // RecNo counts from 1 and model rows from 0, so a RecNo of 0 gives -1, no current row.
  return dataSet_->RecNo() - 1;
}

std::string TMKGridModel::CellText(int row, int column) const {
  const int field = FieldIndex(column);
  if (!dataSet_ || !dataSet_->Active() || (field < 0 && !ShownText)) return {};
  const int inserting = dataSet_->InsertRow();
  if (inserting >= 0) {
    if (row == inserting) return field >= 0 ? dataSet_->Fields(field).AsString() : std::string();
    // Rows below the inserted one stand one further down than their records. With an insert at row
    // 2, rows 0 and 1 keep their numbers, row 2 is read from the field itself, and row 3 shows
    // record 2.
    if (row > inserting) --row;
  }
  std::string shown;
  // The owner is asked before the field, with the record number already corrected; the inserted
  // row has returned above and is not asked about.
  if (ShownText && ShownText(row, columns_[static_cast<std::size_t>(column)].FieldName, shown)) return shown;
  return field >= 0 ? dataSet_->FieldTextAt(row, field) : std::string();
}

bool TMKGridModel::OwnBackground(int row, int column, QColor& colour) const {
  if (!CellBackground || !dataSet_ || !dataSet_->Active()) return false;
  const int inserting = dataSet_->InsertRow();
  if (inserting >= 0) {
    if (row == inserting) return false;
    if (row > inserting) --row;
  }
  return CellBackground(row, column, colour);
}

bool TMKGridModel::OwnForeground(int row, QColor& colour) const {
  if (!RowForeground || !dataSet_ || !dataSet_->Active()) return false;
  const int inserting = dataSet_->InsertRow();
  if (inserting >= 0) {
    if (row == inserting) return false;
    if (row > inserting) --row;
  }
  return RowForeground(row, colour);
}

void TMKGridModel::CurrentCellChanged(int column) {
  const int row = CurrentRow();
  if (row < 0) return;
  emit dataChanged(index(row, column), index(row, column));
  emit headerDataChanged(Qt::Vertical, row, row);
}

int TMKGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TMKGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TMKGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return QtFromBig5(CellText(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].Alignment |
                               Qt::AlignVCenter);
  // A selected row's highlight comes before the owner's colours. OwnBackgroundRole is not answered
  // here, so the owner's background can still be recognised on a selected row.
  if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && RowSelected && RowSelected(index.row()))
    return QGuiApplication::palette().color(role == Qt::BackgroundRole ? QPalette::Highlight
                                                                       : QPalette::HighlightedText);
  if (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == OwnBackgroundRole) {
    QColor colour;
    if (OwnBackground(index.row(), index.column(), colour)) {
      if (role == OwnBackgroundRole) return true;
      return role == Qt::BackgroundRole ? colour : QColor(Qt::black);
    }
    // Reached only when the cell has no background of the owner's, so black text on such a
    // background wins over the row's text colour.
    if (role == Qt::ForegroundRole && OwnForeground(index.row(), colour)) return colour;
    return {};
  }
  return {};
}

QVariant TMKGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // No size, font or picture of a caption's own: the grid's headers keep
  // the room a caption's text needs by the text alone.
  const bool column = orientation == Qt::Horizontal && section >= 0 && section < columnCount();
  const TMKGridColumn* shown = column ? &columns_[static_cast<std::size_t>(section)] : nullptr;
  if (shown && role == Qt::TextAlignmentRole && shown->TitleAlignment != Qt::Alignment())
    return QVariant::fromValue(shown->TitleAlignment | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));
  if (shown && section < fixedCount_ && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
    if (role == Qt::ForegroundRole) return QColor(Qt::white);
    // The titles of fixed columns are darker than the others.
    QColor title = QGuiApplication::palette().color(QPalette::Button);
    // The step is limited by the smallest channel so that none falls below 0: 240, 240, 240
    // becomes 210 each, while 20, 200, 200 takes a step of 20 and becomes 0, 180, 180.
    const int step = std::min({30, title.red(), title.green(), title.blue()});
    return QColor(title.red() - step, title.green() - step, title.blue() - step);
  }
  if (shown && role == Qt::ForegroundRole && shown->TitleColor.isValid()) return shown->TitleColor;
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return section >= 0 && section < columnCount()
               ? QtFromBig5(columns_[static_cast<std::size_t>(section)].Title)
               : QVariant();
  // The indicator column: the current record, and whether it is being edited
  // or inserted.
  if (section != CurrentRow()) return QString();
  switch (dataSet_->State()) {
    case DataSetState::Edit: return QStringLiteral("I");
    case DataSetState::Insert: return QStringLiteral("*");
    default: return QStringLiteral("\u25B6");
  }
}

Qt::ItemFlags TMKGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // A cell is editable when its column is not read-only and has a field, and the owner does not
  // lock the row. The current row is not checked here; setData turns the others down.
  if (index.isValid() && !columns_[static_cast<std::size_t>(index.column())].ReadOnly &&
      FieldIndex(index.column()) >= 0 && !(RowReadOnly && RowReadOnly(index.row())))
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool TMKGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() != CurrentRow()) return false;
  Field* field = ColumnField(index.column());
  if (!field) return false;
  const std::string text = Utf16ToBig5(value.toString().toStdU16String());
  // Leaving an editor without a change must not put a browsing cursor into edit state, so equal
  // text counts as stored.
  if (field->AsString() == text && dataSet_->State() == DataSetState::Browse) return true;
  if (dataSet_->State() == DataSetState::Browse) dataSet_->Edit();
  // The owner may store the text its own way; the field takes it directly only when there is no
  // StoreText or it gives false.
  if (!StoreText || !StoreText(*field, text)) field->SetAsString(text);
  CurrentCellChanged(index.column());
  return true;
}

}  // namespace vyr
