// The fixed-width firm text file (setting TWCOTextFullName): one line per
// domestic firm for other programs to read, keyed by VAN id and firm code.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// One field of the record, exactly width bytes: kind 'A' text, 'D' date
// (yyyy/mm/dd), 'M' the first lineCount lines of a memo, each width bytes;
// any other kind, or a column the row lacks, gives blanks. Texts are cut
// before a character that would not fit whole and padded with blanks.
std::string FormatFirmExportField(DataSet& row, const std::string& column, char kind, int lineCount,
                                  int width);

// The record of the current row (1460 bytes), not yet right-trimmed.
std::string BuildFirmExportRecord(DataSet& row);

// Replaces the file with the records of every row of the cursor (it ends on
// its first row). False after a warning that names the file and the reason;
// the previous file is then kept.
bool ExportAllFirmsToText(DataSet& firms, const std::string& fileName);

// Replaces the line of the current row's VAN id and code in the file, or
// appends it. A file that exists but cannot be read is left as it is (false
// after a warning), so the other firms' lines are never lost.
bool ExportFirmToText(DataSet& row, const std::string& fileName);

}  // namespace vyr
