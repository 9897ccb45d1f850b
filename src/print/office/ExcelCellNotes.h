// The comments, data validations, hyperlinks and filter range of a
// workbook's sheets, moved with inserted rows and written through
// libxlsxwriter.
#pragma once

#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// Moves the comments, hyperlinks, validation ranges and the filter range
// from row on one row down (a range that holds row grows by one); the new
// row takes the comments and validations of formatRow (counted before the
// move; 0: none), as a copy of that row inserted there would.
void MoveExcelCellNotes(ExcelSheet& sheet, int row, int formatRow);

// Writes the sheet's hyperlinks, before its cells: a cell written after
// its link keeps the link and shows its own value and format. One the
// writer refuses is left out.
void WriteExcelHyperlinks(lxw_worksheet* worksheet, const ExcelSheet& sheet);

// Writes the sheet's comments and validations; one the writer refuses is
// left out rather than losing the workbook.
void WriteExcelCellNotes(lxw_worksheet* worksheet, const ExcelSheet& sheet);

}  // namespace vyr
