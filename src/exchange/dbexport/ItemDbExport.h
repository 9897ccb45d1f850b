// The item engines of the database export: the body rows of each data file
// become records of the format's target, one per row ("一列轉成一列") or one
// per item ("一項轉成一列"), items told apart by number or by quantity.
#pragma once

#include <optional>

#include "exchange/dbexport/DbExportRun.h"

namespace vyr {

// Runs the item format by its DBData: 0 one record per row, else one per item.
DbExportReport ExportItemFormat(const TExportDBaseBody& format, const DbExportRunRequest& request);

// The rows (from 0) of one item of the item engine: the block start (with
// the heading rows before it), the row with the item number or first
// quantity, and the last row before the next mark.
struct ItemRowRange {
  int BlockStart = 0;
  int ItemRow = 0;
  int EndRow = 0;
};

// The next item from row from on, told apart by item number (marks) or by
// quantity ("@" ranges taking one more quantity row); none at the total
// block or the table's end.
std::optional<ItemRowRange> NextItemRange(const std::vector<std::string>& marks, int from);
std::optional<ItemRowRange> NextItemRangeByQuantity(const std::vector<std::string>& marks,
                                                    const std::vector<std::string>& quantities, int from);

}  // namespace vyr
