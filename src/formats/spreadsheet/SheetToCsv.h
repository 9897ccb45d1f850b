// One sheet of a workbook written as a CSV text file, so that the import
// can read spreadsheets as it reads text lines; and the program's one reader
// of a CSV field. The workbooks are read by our own readers: .XLS through
// freexl, .XLSX straight from its zip parts.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// The question for the sheet when a conversion table names the sheet "?":
// (caption, prompt, value in/out) → false when the user cancels. Not
// installed: the question counts as cancelled.
using SheetNameQuery =
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;
void InstallSheetNameQuery(SheetNameQuery query);

// Writes the sheet chosen by sheetSpec (empty: the first; "?": ask; "name"
// in double quotes: that name; n: the n-th sheet; other text: a name) of
// source into csvFile: one line per row, every field in double quotes, CR LF
// after each line, Big5. The extension of source decides the reader: ".CSV"
// is copied line by line, ".XLS" is read as a BIFF workbook, any other as an
// XLSX workbook. True exactly when message is empty; the caller shows it.
// A failed copy of a .CSV source gives false with an empty message.
// useOwnReaders is kept for the conversion tables' keyword "::READBYVYR::":
// there is no spreadsheet program to hand the file to, so the workbook is
// read by our own readers either way.
bool ConvertSheetToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                       bool useOwnReaders, std::string& message);
// The .XLS reader: every row of the sheet's used range gives as many fields.
bool ConvertXLSToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                     std::string& message);
// The .XLSX reader: every row from the first to the last gives its own cells.
bool ConvertXLSXToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                      std::string& message);

// The n-th field (from 1) of a CSV line, quotes removed and doubled quotes
// made single; empty when n <= 0 or the line has fewer fields.
std::string GetCSVField(const std::string& line, int n);

}  // namespace vyr
