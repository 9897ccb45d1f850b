#include "design/ui/DefinitionTableGrid.h"

#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

TMKGrid* MakeDefinitionTableGrid(QWidget* parent, Table& table,
                                 const std::vector<MasterFormGridColumn>& columns,
                                 const std::function<bool(const std::string& field)>& millimetres,
                                 bool readOnly) {
  auto* grid = new TMKGrid(parent);
  grid->setObjectName(QString::fromStdString(table.TableName()) + "DBGrid");
  grid->SetDataSet(&table);
  std::vector<TMKGridColumn> shown;
  for (const MasterFormGridColumn& column : columns)
    if (table.FindField(column.Name)) {
      TMKGridColumn cell;
      cell.FieldName = column.Name;
      cell.Title = column.Title;
      cell.ReadOnly = readOnly;
      shown.push_back(cell);
    }
  grid->SetColumns(shown);
  grid->GridModel()->ShownText = [&table, millimetres](int row, const std::string& field, std::string& text) {
    if (!millimetres(field)) return false;
    int index = 0;
    while (index < table.FieldCount() && table.Fields(index).FieldName() != field) ++index;
    if (index == table.FieldCount()) return false;
    text = MillimetreGridText(TextToFloatOrDefault(table.FieldTextAt(row, index), 0));
    return true;
  };
  return grid;
}

void PostDefinitionTables(std::span<const std::unique_ptr<Table>> tables) {
  for (const auto& table : tables) {
    if (table->State() != DataSetState::Edit && table->State() != DataSetState::Insert) continue;
    try {
      table->Post();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  }
}

}  // namespace vyr
