// The rules the hub's data pane applies to the rows of the open table: the
// tariff code check of the tariff tables, the text typed into date and
// tariff-code cells, the picture a row names, and the CSV and workbook
// exports of the open table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;
class Field;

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

// Told the number (from 1) of each row an export is about to write.
using ExportRowNotice = std::function<void(int row)>;

// Writes every row of the data set, from the first, as CSV: a title line,
// then one line per row with every field's text; each value escaped with
// its leading-zero mark and put in double quotes, lines ended by CR LF, the
// bytes as the program holds them (Big5). The data set returns to its first
// row. False with error set when the file cannot be written (an existing
// file is then left as it was).
bool ExportRowsToCsv(DataSet& rows, const std::vector<std::string>& titles, const std::string& path,
                     std::string& error, const ExportRowNotice& onRow = {});

// What a text typed into a cell of the hub's grid stores, for the fields the
// hub treats itself: a date field takes Null for a blank text and the date a
// valid text reads as (an invalid one is told with the date message and
// leaves the field as it was); a field named "C.C. Code" takes Null for a
// blank text and the code in its dotted form otherwise. False for any other
// field, which stores the text as it stands.
bool StoreHubFieldText(Field& field, const std::string& text);

// The picture file a row's ImageFileName names: the name itself when that
// file exists, else the name in the picture folder; empty when neither exists.
std::string HubImageFile(const std::string& name);
// The name a chosen picture file is stored under: the part after the picture
// folder when the file lies in it (compared in any case), else the full path.
std::string HubImageFieldValue(const std::string& chosen);
// Why a stored name does not fit a column of columnSize bytes (0: any
// size fits); empty when it fits. A cut name would point at no file.
std::string HubImageNameRefusal(const std::string& value, int columnSize);
// The size a picture of width x height takes in a panel: the panel's width
// and the height in proportion, or, when that is taller than the panel, the
// panel's height and the width in proportion.
void FitHubImage(int pictureWidth, int pictureHeight, int panelWidth, int panelHeight, int& width,
                 int& height);

// Writes the rows of the data set, from the first, as the first sheet of a
// workbook: row 0 the titles, then one row per record. visible empty writes
// every field to the column of its number; otherwise only the fields whose
// flag is set, packed from column 0 in field order. Nulls leave the cell
// empty, integer fields are written as integers, float and currency fields
// as numbers, date and time fields as date-time values, the others as
// texts; each column is as wide as its longest text. The data set returns
// to its first row. False with error set when the file cannot be written (an
// existing file is then left as it was).
bool ExportRowsToWorkbook(DataSet& rows, const std::vector<std::string>& titles,
                          const std::vector<bool>& visible, const std::string& path, std::string& error,
                          const ExportRowNotice& onRow = {});

}  // namespace vyr
