// Excel definitions kept as old .XLS (BIFF) workbooks: their sheets read
// for the export, values only.
#pragma once

#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// Reads every sheet of an .XLS workbook (a Big5 path): texts as texts,
// numbers and dates as numbers. Such a workbook's page setup is not read:
// the sheets keep none. False when it is no readable workbook.
bool ReadLegacyExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets);

}  // namespace vyr
