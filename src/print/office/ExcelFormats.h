// The cell formats, merged ranges, column widths, row heights, comments and
// data validations of a workbook's sheets: read from the XLSX parts and
// written through libxlsxwriter.
#pragma once

#include <xlsxwriter.h>

#include <map>
#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

class ExcelFormatCache;

// Excel's built-in palette of indexed colours, which templates made with
// the older versions use; a workbook may give its own.
extern const int kExcelPalette[64];
// The fill patterns by Excel's own numbers (0 none, 1 solid ... 18 gray0625).
extern const char* const kExcelPatternNames[19];

// The cell formats of a styles part, by the cell's style number.
std::vector<ExcelCellFormat> ReadExcelCellFormats(const std::string& stylesXml);
// The same, colours named by the workbook's theme (its theme part) and
// palette given as RGB.
std::vector<ExcelCellFormat> ReadExcelCellFormats(const std::string& stylesXml, const std::string& themeXml);

// The fonts of the rich-text runs of a workbook (its styles and theme parts
// name their colours): a run's <rPr> markup as the cell's format with the
// run's font; a run without one is in the cell's font.
class ExcelRunFonts {
 public:
  ExcelRunFonts(const std::string& stylesXml, const std::string& themeXml);
  ExcelCellFormat Of(const std::string& properties, const ExcelCellFormat& cell) const;

 private:
  std::vector<int> indexed_, theme_;
};

// The ranges of a print-area name ("INV!$A$1:$D$20,INV!$F$1:$G$5"), rows and
// columns from 1; a range that does not read is left out.
std::vector<ExcelMerge> ReadExcelAreas(const std::string& text);

// The formats of the cells (also of cells without a value), the merged
// ranges, column widths, fixed row heights, the formats of whole columns
// and rows (within the used range), the view, the tab colour and the
// filter range of a sheet part.
void ReadExcelSheetLayout(const std::string& sheetXml, const std::vector<ExcelCellFormat>& formats,
                          ExcelSheet& sheet);

// The formats that the conditional formats of a workbook give, by their
// number, from its styles part (colours named by its theme part).
std::vector<ExcelCellFormat> ReadExcelRuleFormats(const std::string& stylesXml, const std::string& themeXml);
// The conditional formats of a sheet part of the kinds the writer takes,
// with the formats of ruleFormats.
std::vector<ExcelConditionalFormat> ReadExcelConditionalFormats(
    const std::string& sheetXml, const std::vector<ExcelCellFormat>& ruleFormats);
// Writes a sheet's conditional formats; a rule the writer refuses is left out.
void WriteExcelConditionalFormats(lxw_worksheet* worksheet, const ExcelSheet& sheet,
                                  ExcelFormatCache& formats);

// The comments of a sheet from its comments part, and its data validations
// from the sheet part.
std::vector<ExcelComment> ReadExcelComments(const std::string& commentsXml);
std::vector<ExcelValidation> ReadExcelValidations(const std::string& sheetXml);

// The hyperlinks of a sheet part; external gives the addresses of the
// part's relationships that lead outside the package, by their ids.
std::vector<ExcelHyperlink> ReadExcelHyperlinks(const std::string& sheetXml,
                                                const std::map<std::string, std::string>& external);

// One libxlsxwriter format per distinct cell format of a workbook.
class ExcelFormatCache {
 public:
  explicit ExcelFormatCache(lxw_workbook* workbook) : workbook_(workbook) {}
  // nullptr for the default format.
  lxw_format* Get(const ExcelCellFormat& format);
  // The format with a single underline added, for underlined runs.
  lxw_format* Underlined(const ExcelCellFormat& format);

 private:
  lxw_workbook* workbook_;
  std::map<ExcelCellFormat, lxw_format*> formats_;
};

// The column widths and formats, row heights and formats, merged ranges,
// the view, the tab colour and the filter range of a sheet, before its
// cells.
void WriteExcelSheetLayout(lxw_worksheet* worksheet, const ExcelSheet& sheet, ExcelFormatCache& formats);

// Adds the sheet to a workbook being written: its page setup, layout and
// cells; false when the workbook refuses the sheet (a name it cannot take).
bool AddExcelSheet(lxw_workbook* workbook, const ExcelSheet& sheet, ExcelFormatCache& formats);

}  // namespace vyr
