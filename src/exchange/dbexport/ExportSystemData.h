// The sources of a database export format that come from the data file as a
// whole rather than one entry: system data by name (registry columns, the
// company, counts of items, pages and containers, product headings), body
// totals and first-item values.
#pragma once

#include <string>

namespace vyr {

class ExportSourceFile;
struct ExportSourceTable;
struct DbExportFileRow;

struct ExportSystemContext {
  const ExportSourceFile& Source;
  const DbExportFileRow& Row;
  int Serial = 0;  // the data file's number in the run, skipped files counted
};

// The value of the system data of that name (line: the form number of the
// page count, the heading number of the product name); empty for a name
// that is none.
std::string SystemDataValue(const ExportSystemContext& context, const std::string& name, int line);

// The containers of the container-list entry in a size class ("2", "4", "8"
// or "9"); without LCL the lines whose kind digit is "2" or "3" are left out.
int CountContainersBySize(const ExportSourceFile& source, char sizeClass, bool withLcl);

// The description of the n-th product-name heading row ("B") of Item.
std::string ProductHeadingText(const ExportSourceFile& source, int n);

// The total of a body column: the row after the dashes row that precedes
// the last row of "v" characters; empty when either row is missing.
std::string BodyTotalValue(const ExportSourceTable& table, const std::string& column);

// The column of the first row whose F1 is a whole number above 0.
std::string FirstItemValue(const ExportSourceTable& table, const std::string& column);

// "2" when some Item row's statistics method is "04" and none is "02", else "1".
std::string ItemStatisticsCode(const ExportSourceFile& source);

}  // namespace vyr
