// Excel definitions and templates kept as old .XLS (BIFF) workbooks: their
// sheets read for the export with their look.
#pragma once

#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// Reads every sheet of an .XLS workbook (a Big5 path): texts as texts,
// numbers and dates as numbers, and the look of the sheets: the cells'
// formats (also of cells without a value), merged ranges, column widths,
// fixed row heights and the page setup. Pictures are not read. False when
// it is no readable workbook.
bool ReadLegacyExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets);

}  // namespace vyr
