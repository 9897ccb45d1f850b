// The filtered export: an output file cut down to the lines whose key
// columns are listed in a workbook (first column an invoice key of up to 30
// characters, second a positive whole number).
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The keys of the list's CSV lines: the first field padded to 30 characters
// followed by the second, for lines whose two fields are filled and whose
// second is a whole number above 0.
std::vector<std::string> ExportListKeys(const std::vector<std::string>& csvLines);

// The lines whose characters 1 to 10 and 11 to 16 (trimmed) equal a key's
// characters 1 to 30 and 31 to 36 (trimmed), in their order.
std::vector<std::string> FilterExportLines(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& keys);

// Filters the output file by the workbook list (.XLS or .XLSX) and tells the
// user the outcome: no output, no workbook, a failed conversion, or done.
// The list's folder is remembered as TaxRefundExportPath. True when filtered.
bool FilterExportByList(const std::string& outputFile, const std::string& listFile);

}  // namespace vyr
