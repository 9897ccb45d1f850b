// The display fields of a file-registry row (FileMgr or an archive table):
// the EDI state text, the size in kilobytes and the item and packing counts,
// computed from the stored columns for the grids of both file-manager windows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/DataSet.h"
#include "platform/system/Clock.h"

namespace vyr {

// The state text of a row: the clearance method and " 放行" once released
// with a method, else the status code's text, else "已傳nn次" or "尚未傳輸"
// by the flat-EDI count (Times mod 100).
std::string FileMgrStatusText(std::int64_t times, TDateTime ieDate, const std::string& appWay,
                              const std::string& status);
// The text of one EDI status code; any other code unchanged.
std::string FileMgrStatusCodeText(const std::string& code);
// The size in whole kilobytes ("1KB" up to 1024 bytes, "1,536KB" ...);
// empty for 0.
std::string FileMgrSizeText(std::int64_t bytes);
// A count grouped by thousands; empty for 0.
std::string FileMgrCountText(std::int64_t count);

struct FileMgrComputedFields {
  std::string StatusStr, FileSizeStr, ItemNoStr, PAKGNoStr;
};

// The display fields of the dataset's current row; columns the row lacks
// leave their field empty. A row whose size is still 0 has its file's size
// stored in the registry (shown from the next refresh); a missing network
// folder turns that lookup off until the program ends.
FileMgrComputedFields CalcFileMgrFields(DataSet& row);

// The text the grid shows for a cell of a listed row (0-based, the cursor
// not moved): the display fields above and the import/export type with its
// sea/air side; false for the other columns, which show their own text.
bool FileMgrShownText(DataSet& rows, int row, const std::string& fieldName, std::string& text);

// A text typed into a registry cell stored by the grid's rules: a date
// column clears on a blank text, takes a date ParseDateText reads and stays
// as it was otherwise; the type column takes a caption with its side. False
// for the other columns.
bool StoreFileMgrCellText(Field& field, const std::string& text, DataSet& row);

}  // namespace vyr
