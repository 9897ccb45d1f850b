// Excel definitions and templates kept as old .XLS (BIFF) workbooks: their
// sheets read for the export with their look.
#pragma once

#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// Reads every sheet of an .XLS workbook (a Big5 path): texts as texts
// (with the fonts of texts in several fonts), numbers and dates as numbers,
// and the look of the sheets: the cells' formats (also of cells without a
// value), the formats of whole columns and rows, merged ranges, column
// widths, fixed row heights, hidden rows and columns, the page setup with
// its print areas and print titles, the view (zoom, gridlines, zeros,
// frozen panes) and the pictures (JPEG, PNG and bitmaps, also in groups;
// not metafiles). With keepFormulas a cell's formula is kept beside
// the value Excel last computed (a formula it cannot be written from keeps
// the value alone). False when it is no readable workbook, or, with why
// saying so, when its pictures pass what a workbook may hold.
bool ReadLegacyExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets,
                           std::string* why = nullptr, bool keepFormulas = false);

}  // namespace vyr
