// The Excel template kind of the batch export: a template sheet copied into
// the output workbook and its tokens filled from one data file, the block of
// token rows repeated for every item of the body.
#pragma once

#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// Writes token values into a cell by the token's format ("VCOMMA.2", "DATE",
// "CPART", "yyyy/mm/dd" ...): one line as the format converts it, several
// lines kept by the format's rule and joined with line feeds (the cell then
// wraps), none as an empty cell.
void WriteTokenValues(ExcelCell& cell, std::vector<std::string> lines, const std::string& format);

// The body rows of one item: record numbers from 1, a product heading row
// ("B") before the item included.
struct ExcelItemBlock {
  int First = 0, Last = 0;
};

// The next item's block among the body rows' markers (their trimmed F1,
// from record 1), starting after record *next; false at a "T" row or the
// end. Rows marked "S" or empty before an item are passed over.
bool NextItemBlock(const std::vector<std::string>& markers, int& next, ExcelItemBlock& block);

// Fills sheet of the template workbook from the data file read into the
// work folder receiver, into the workbook output (its other sheets kept, a
// sheet of that name replaced). Each failure is told (warnings naming
// dataFile); true when the workbook was saved.
bool FillExcelDBWorkbook(const std::string& receiver, const std::string& dataFile, const std::string& output,
                         const std::string& sheet, const std::string& templateFile);

// The template text of a FileSpec row ("workbook/sheet") split: the
// workbook (".XLS" added without an extension) and the sheet, trimmed.
// False without a "/".
bool SplitExcelTemplateName(const std::string& text, std::string& workbook, std::string& sheet);

}  // namespace vyr
