// Exports that start from a template workbook: the template found and read,
// its sheet copied into the output workbook, and a block of its rows
// repeated below with the look of the template.
#pragma once

#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// The template workbook at path, matched in any letter case, or its
// ".XLSX" twin of a ".XLS" name; empty when neither is there.
std::string FindExcelTemplate(const std::string& path);

// Reads a template workbook (a Big5 path, matched in any letter case; a
// ".XLS" name also finds its ".XLSX" twin); legacy says whether it is an
// old .XLS workbook. found is the file read. False when no
// readable workbook is there; why, when given, then holds the limit a
// workbook too large for reading went past (empty for any other failure).
// With keepFormulas the formulas of a workbook's cells are kept.
bool ReadExcelTemplate(const std::string& path, std::vector<ExcelSheet>& sheets, std::string& found,
                       bool& legacy, std::string* why = nullptr, bool keepFormulas = false);

// Puts a copy of the template sheet, named name, into the workbook: a sheet
// of that name (in any letter case) among others is deleted and the copy
// added at the end; a workbook holding that sheet alone is started afresh.
// The copy's place in the workbook; fresh is true when the workbook held no
// other sheet.
std::size_t CopyTemplateSheet(const ExcelSheet& templateSheet, std::vector<ExcelSheet>& workbook,
                              const std::string& name, bool& fresh);

// Copies the rows first..last of the template (their cells, values and
// formats, the merged ranges lying within them and the pictures anchored in
// them) to out from row to on;
// cells out holds there keep their values where the template has none.
void CopyExcelRows(const ExcelSheet& from, int first, int last, ExcelSheet& out, int to);

}  // namespace vyr
