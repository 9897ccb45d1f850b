// The rows of a data file's body tables that writing the file leaves out, by
// the writer's own rule, so that a save or an import can name them first.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

namespace datafile {

// True when every column but the first (the row mark, the item number) and
// the extras trailing housekeeping columns is empty. The writer drops such
// rows at a body table's end: with no data column at all, every row.
bool BodyRowIsEmpty(DataSet& table, int extras);

struct DroppedBodyRow {
  std::string TableName;  // "Item", "Packing" ...
  int Row = 0;            // 1-based position in the table
  std::string Item;       // the row mark as stored, trimmed
};

// The rows at the end of the open table that the writer drops, in table
// order. Rows without a mark carry nothing and are not listed. The current
// row is kept.
std::vector<DroppedBodyRow> ListDroppedBodyRows(DataSet& table, const std::string& tableName, int extras);

// The rows of every body table of the work folder that writing it into a data
// file drops; a table that cannot be read lists none.
std::vector<DroppedBodyRow> ListRowsTheSaveDrops(const std::string& folder);

struct BodyTableRows {
  std::string TableName;  // "Item", "Packing" ...
  int Rows = 0;
};

// For every body table of the work folder, the rows it holds; a table that
// does not exist or cannot be read holds none.
std::vector<BodyTableRows> CountBodyRows(const std::string& folder);

// One line per row: "<table> 第 n 行，項次 m".
std::string DroppedBodyRowsText(const std::vector<DroppedBodyRow>& rows);

}  // namespace datafile
}  // namespace vyr
