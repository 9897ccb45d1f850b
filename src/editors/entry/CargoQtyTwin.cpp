/*
 * Keeps the container quantities of declarations in a dBASE file by loading the whole table into
 * memory, changing its rows there and writing it back in one step. Saving drops the declaration's
 * rows, builds new ones cell by cell and saves the file at the end, so a failure before that
 * leaves the file as it was. Looking up scans the loaded rows for the declaration and container
 * pair. Both resolve the column positions first and need the two key columns, while the other
 * columns may be absent.
 */
#include "editors/entry/CargoQtyTwin.h"

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "editors/entry/InputWindowLists.h"
#include "platform/legacy/DbaseWriter.h"
#include "platform/system/Clock.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Column positions in the loaded table; a negative one means the file has no such column.
struct CargoTwinColumns {
  int AppNo, Container, Style, By, Qty, QtyUnit;
  bool Ok() const { return AppNo >= 0 && Container >= 0; }
};

CargoTwinColumns CargoTwinColumnsOf(const DbaseTableData& table) {
  return {table.ColumnIndex("AppNo"), table.ColumnIndex("Container"), table.ColumnIndex("Style"),
          table.ColumnIndex("By"),    table.ColumnIndex("QTY"),       table.ColumnIndex("QTYUnit")};
}

// A key longer than its column could not be stored whole and so never equals a stored cell. Call
// it only after Ok(), as the positions index Columns directly.
bool FitsCargoTwinKey(const DbaseTableData& table, const CargoTwinColumns& columns, const std::string& appNo,
                      const std::string& container) {
  return appNo.size() <=
             static_cast<std::size_t>(table.Columns[static_cast<std::size_t>(columns.AppNo)].Length) &&
         container.size() <=
             static_cast<std::size_t>(table.Columns[static_cast<std::size_t>(columns.Container)].Length);
}

// A missing column counts as success and writes nothing. When the value cannot be encoded the row
// stays unchanged and error tells why.
bool SetCargoTwinCell(const DbaseTableData& table, std::string& row, int column, const LegacyValue& value,
                      std::string& error) {
  if (column < 0) return true;
  std::string cell;
  if (!table.EncodeCell(column, value, cell, error)) return false;
  table.SetCell(row, column, cell);
  return true;
}

LegacyValue CargoTwinText(const std::string& text) { return {false, text, 0}; }

}  // namespace

std::string CargoQtyTwinPath() { return AddPathBackslash(Global.DatabasePath) + "CargoQty.dbf"; }

bool CargoQtyTwinHere() { return LocalFileExists(CargoQtyTwinPath()); }

bool SaveCargoQtyTwin(const std::string& declarationNo, const std::vector<ContainerRow>& rows,
                      std::string& error) {
  DbaseTableData table;
  if (!LoadDbaseTableData(CargoQtyTwinPath(), table, error)) return false;
  const CargoTwinColumns columns = CargoTwinColumnsOf(table);
  if (!columns.Ok()) {
    error = "CargoQty.dbf: no AppNo or Container column";
    return false;
  }
  std::vector<std::string> kept;
  // Rows of other declarations are kept in their order. With an empty rows list this step alone
  // clears the declaration.
  for (const std::string& row : table.Rows)
    if (Trim(table.Cell(row, columns.AppNo)) != declarationNo) kept.push_back(row);
  table.Rows = std::move(kept);
  for (const ContainerRow& container : rows) {
    if (!FitsCargoTwinKey(table, columns, declarationNo, container.Container)) continue;
    std::string row = table.BlankRow();
    // Kept apart from error: a value that does not fit costs only its own row and does not fail
    // the save.
    std::string cellError;
    const bool set =
        SetCargoTwinCell(table, row, columns.AppNo, CargoTwinText(declarationNo), cellError) &&
        SetCargoTwinCell(table, row, columns.Container, CargoTwinText(container.Container), cellError) &&
        SetCargoTwinCell(table, row, columns.Style, CargoTwinText(container.Style), cellError) &&
        SetCargoTwinCell(table, row, columns.By, CargoTwinText(container.By), cellError) &&
        SetCargoTwinCell(table, row, columns.Qty, {false, {}, container.Qty}, cellError) &&
        SetCargoTwinCell(table, row, columns.QtyUnit, CargoTwinText(container.QtyUnit), cellError);
    // A row whose values do not fit is left out, as a failed post is.
    if (!set) continue;
    // A container given twice takes the place of its earlier row: A, B, A ends as two rows, A with
    // the last values and then B.
    bool replaced = false;
    for (std::string& existing : table.Rows) {
      if (Trim(table.Cell(existing, columns.AppNo)) == declarationNo &&
          Trim(table.Cell(existing, columns.Container)) == container.Container) {
        existing = row;
        replaced = true;
        break;
      }
    }
    if (!replaced) table.Rows.push_back(row);
  }
  return SaveDbaseTableData(CargoQtyTwinPath(), table, Today(), error);
}

// qty and unit are set only when a row is found; on false they keep what the caller had. The first
// matching row decides.
bool LookUpCargoQtyTwin(const std::string& declarationNo, const std::string& container, double& qty,
                        std::string& unit) {
  if (!CargoQtyTwinHere()) return false;
  DbaseTableData table;
  std::string error;
  if (!LoadDbaseTableData(CargoQtyTwinPath(), table, error)) return false;
  const CargoTwinColumns columns = CargoTwinColumnsOf(table);
  if (!columns.Ok() || !FitsCargoTwinKey(table, columns, declarationNo, container)) return false;
  for (const std::string& row : table.Rows) {
    if (Trim(table.Cell(row, columns.AppNo)) != declarationNo ||
        Trim(table.Cell(row, columns.Container)) != container)
      continue;
    // A missing quantity column, or text that is no number, reads as 0, and a missing unit column
    // as an empty unit; the row still counts as found.
    qty = columns.Qty >= 0 ? TextToFloatOrDefault(Trim(table.Cell(row, columns.Qty)), 0) : 0;
    unit = columns.QtyUnit >= 0 ? Trim(table.Cell(row, columns.QtyUnit)) : std::string();
    return true;
  }
  return false;
}

}  // namespace vyr
