// The rules the hub's data pane applies to the rows of the open table: the
// tariff code check of the tariff tables, the rows a user sees of a table
// kept per VAN account, and the CSV export of the open table.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// True for the tariff tables whose codes are checked when a row is posted:
// the name, upper-cased, begins with "CCCODE" but not with "CCCODE2D".
bool ChecksTariffCodes(const std::string& tableName);
// Checks the code of a row about to be posted; a 10-digit code gets its check
// digit appended, the marker row "0000VerDate" passes unchecked. Returns the
// error to show ("" when the row may be posted).
std::string CheckTariffCodeOnPost(std::string& code);

// The print-time text of a number, date or Boolean column: a value that
// reads as the number 0 prints blank, "True" as "T", "False" as "F".
std::string PrintedValueText(const std::string& text);

// Writes every row of the data set, from the first, as CSV: a title line,
// then one line per row with every field's text; each value escaped with
// its leading-zero mark and put in double quotes, lines ended by CR LF, the
// bytes as the program holds them (Big5). The data set returns to its first
// row. False with error set when the file cannot be written (an existing
// file is then left as it was).
bool ExportRowsToCsv(DataSet& rows, const std::vector<std::string>& titles, const std::string& path,
                     std::string& error);

}  // namespace vyr
