// What the spreadsheet readers share: the choice of the sheet, the cleaning
// of cell texts, the text of a date cell and the CSV line of a row.
#pragma once

#include <string>
#include <vector>

namespace vyr::spreadsheet {

// The index (from 0) of the sheet that sheetSpec names among the sheets
// (names in Big5); false with the message "找不到工作表 (...) 名稱或號碼 !"
// when it names none. "?" asks through the installed SheetNameQuery.
bool ChooseSheet(const std::string& sheetSpec, const std::vector<std::string>& sheetNames, int& index,
                 std::string& message);

// The cell text without CR LF pairs, ESC, lone CR (and NUL bytes when
// removeNul): a lone line feed stays, the import turns it into ESC later.
std::string CleanCellText(const std::string& text, bool removeNul);

// A date serial (days since 1899-12-30, fraction the time) from 1980-01-01 to
// 2100-01-01 as "yyyy/mm/dd", or "yyyy/mm/dd hh:mm:ss" with a time part; any
// other serial as its number.
std::string DateCellText(double serial);
// A date cell of a workbook as it shows its date: "yyyy/mm/dd", or
// "yyyy/mm/dd hh:mm:ss" with a time part, whatever the year; a serial that
// is no day from 0001-01-01 to 9999-12-31 as its number.
std::string ShownDateCellText(double serial);

// The row as a CSV line: every value escaped and in double quotes, joined by ",".
std::string CsvRowLine(const std::vector<std::string>& values);

// The messages the readers give.
std::string MissingWorkbookMessage(const std::string& source);
std::string OpenWorkbookFailedMessage();
// The message of a workbook the reader refused for a reason it names (a
// part or a sheet past its limit); without a reason the one above.
std::string WorkbookFailedMessage(const std::string& source, const std::string& reason);
std::string SaveCsvFailedMessage(const std::string& csvFile);

// Saves the lines as the CSV file; false with SaveCsvFailedMessage.
bool SaveCsvLines(const std::vector<std::string>& lines, const std::string& csvFile, std::string& message);

}  // namespace vyr::spreadsheet
